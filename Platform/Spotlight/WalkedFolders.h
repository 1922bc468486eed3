#pragma once

#include "Platform/Foundation/FileVersionCache.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Platform {

// What the metadata query's walk read of folders, kept for as long as each
// folder is at rest, so that a rescan asks an unchanged folder one `statx`
// instead of opening, listing and closing it. A folder keeps its identity
// and its modification and change times until an entry is added, removed,
// renamed or replaced in it or its package mark is set or cleared; one
// changed in the last 2 s is read afresh every time, since a second change
// within one tick of its clock would not show (the rule of FileVersionCache).
//
// The folders are kept as a tree for each predicate (the walk keeps of a
// folder only the entries that can matter to its predicate, see Listing),
// each folder's listing one block of bytes. Safe to use from any thread.
class WalkedFolders {
public:
    class Listing;

    // A counted reference to a listing, which stays as it is for as long as
    // it is held, whatever is kept in its place meanwhile.
    class Ref {
    public:
        Ref() = default;
        Ref(const Ref& other);
        Ref(Ref&& other) noexcept
            : m_listing(std::exchange(other.m_listing, nullptr))
        {
        }
        Ref& operator=(Ref other) noexcept
        {
            std::swap(m_listing, other.m_listing);
            return *this;
        }
        ~Ref();

        const Listing* get() const { return m_listing; }
        const Listing* operator->() const { return m_listing; }
        explicit operator bool() const { return m_listing != nullptr; }

    private:
        friend class WalkedFolders;
        explicit Ref(Listing* adopted)
            : m_listing(adopted)
        {
        }
        Listing* m_listing = nullptr;
    };

    // Where the listing of one folder is kept: in its parent's listing, or
    // as the root of a scope.
    class Slot {
    public:
        Slot() = default;
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        ~Slot();

        Ref load() const;
        void store(Ref listing);

    private:
        Listing* m_listing = nullptr;
    };

    // One entry of a listing: its name (the listing's own bytes, ending
    // with 0), its kind as the listing told it (DT_DIR, DT_REG, DT_LNK,
    // DT_UNKNOWN...), and for an entry that may be a folder the slot of
    // its own listing.
    struct Entry {
        const char* name = nullptr;
        unsigned char type = 0;
        Slot* slot = nullptr;
    };

    // A folder's listing as it was read: its version (taken before its
    // entries were read), its entries in the listing's own order and the
    // slots of the folders among them, and its package mark once asked.
    // A complete listing holds every entry; another one only what the walk
    // of its predicate can use outside a package it sizes: the entries that
    // may be folders and those the predicate takes. One block of memory.
    class Listing {
    public:
        const FileVersion& version() const { return m_version; }
        // Read while the folder was at rest and without a failure: it may
        // stand for the folder for as long as the folder has this version.
        bool isTrusted() const { return m_trusted; }
        bool isComplete() const { return m_complete; }

        // Whether the folder carries the package mark, once asked.
        std::optional<bool> packageMark() const;
        void setPackageMark(bool marked) const;

        // The entry at `position` (from 0), and the position of the next
        // one; false at the end.
        bool next(std::size_t& position, std::uint32_t& slotIndex, Entry& entry) const;

    private:
        friend class WalkedFolders;
        Listing() = default;
        Slot* slotArray() const;
        const char* bytes() const;

        std::atomic<std::uint32_t> m_references { 1 };
        std::uint32_t m_slotCount = 0;
        std::uint32_t m_byteCount = 0;
        bool m_trusted = false;
        bool m_complete = false;
        mutable std::atomic<std::int8_t> m_packageMark { -1 };
        FileVersion m_version;
    };

    // Gathers the entries of a folder as they are read, then makes its
    // listing.
    class Builder {
    public:
        void add(const char* name, unsigned char type);
        // The listing, each of its folders' slots holding what `earlier`
        // (the folder's listing before, if any) held for the same name.
        Ref make(const FileVersion& version, bool trusted, bool complete, const Listing* earlier);

    private:
        std::string m_bytes;
        std::uint32_t m_slotCount = 0;
    };

    // The folders kept for one predicate, by scope.
    class Tree {
    public:
        Tree(QString format, QStringList arguments)
            : m_format(std::move(format))
            , m_arguments(std::move(arguments))
        {
        }
        bool isFor(const QString& format, const QStringList& arguments) const
        {
            return m_format == format && m_arguments == arguments;
        }
        // The slot of the scope's own listing.
        Slot& scopeSlot(const QByteArray& encodedScope);

    private:
        const QString m_format;
        const QStringList m_arguments;
        std::mutex m_mutex;
        std::map<QByteArray, std::unique_ptr<Slot>> m_scopes;
    };

    // The tree of the predicate (its format and arguments). The trees of
    // the few predicates used last are kept.
    static std::shared_ptr<Tree> treeForPredicate(const QString& format, const QStringList& arguments);

    // Whether an entry of that kind may be a folder, and so has a slot.
    static bool mayBeFolder(unsigned char type);

    // Forgets every folder (tests).
    static void clear();

private:
    static void release(Listing* listing);
};

} // namespace Platform
