#include "Platform/Spotlight/WalkedFolders.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <new>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

namespace {

// Beyond that many bytes of listings in memory no more are kept: a walk of
// a Mac larger than any seen then reads the rest afresh.
constexpr std::size_t MaximumListedBytes = std::size_t(32) << 20;

// The few predicates a program asks again and again (the applications, the
// installations), and room for one or two more.
constexpr std::size_t KeptTrees = 4;

std::atomic<std::size_t> listedByteCount { 0 };

// A slot is read or written under one of these, by its address: one lock
// per folder the walk meets, never per entry, and seldom the same one on
// two threads.
std::mutex& lockOf(const void* slot)
{
    static std::mutex locks[64];
    return locks[(reinterpret_cast<std::uintptr_t>(slot) >> 3) % 64];
}

constexpr std::size_t slotsOffset()
{
    return (sizeof(WalkedFolders::Listing) + alignof(WalkedFolders::Slot) - 1) / alignof(WalkedFolders::Slot)
        * alignof(WalkedFolders::Slot);
}

std::size_t blockSize(std::uint32_t slotCount, std::uint32_t bytes)
{
    return slotsOffset() + slotCount * sizeof(WalkedFolders::Slot) + bytes;
}

struct Trees {
    std::mutex mutex;
    // The most recently used first.
    std::vector<std::shared_ptr<WalkedFolders::Tree>> trees;
};

Trees& trees()
{
    static Trees kept;
    return kept;
}

} // namespace

WalkedFolders::Ref::Ref(const Ref& other)
    : m_listing(other.m_listing)
{
    if (m_listing)
        m_listing->m_references.fetch_add(1, std::memory_order_relaxed);
}

WalkedFolders::Ref::~Ref()
{
    release(m_listing);
}

WalkedFolders::Slot::~Slot()
{
    release(m_listing);
}

WalkedFolders::Ref WalkedFolders::Slot::load() const
{
    std::lock_guard lock(lockOf(this));
    if (m_listing)
        m_listing->m_references.fetch_add(1, std::memory_order_relaxed);
    return Ref(m_listing);
}

void WalkedFolders::Slot::store(Ref listing)
{
    // Past the bound the slot is emptied instead: an older listing would
    // only hold memory that is wanted for nothing.
    if (listedByteCount.load(std::memory_order_relaxed) > MaximumListedBytes)
        listing = Ref();
    Listing* earlier = nullptr;
    {
        std::lock_guard lock(lockOf(this));
        earlier = std::exchange(m_listing, std::exchange(listing.m_listing, nullptr));
    }
    release(earlier);
}

std::optional<bool> WalkedFolders::Listing::packageMark() const
{
    const std::int8_t mark = m_packageMark.load(std::memory_order_relaxed);
    return mark < 0 ? std::nullopt : std::optional<bool>(mark != 0);
}

void WalkedFolders::Listing::setPackageMark(bool marked) const
{
    m_packageMark.store(marked ? 1 : 0, std::memory_order_relaxed);
}

WalkedFolders::Slot* WalkedFolders::Listing::slotArray() const
{
    return reinterpret_cast<Slot*>(reinterpret_cast<char*>(const_cast<Listing*>(this)) + slotsOffset());
}

const char* WalkedFolders::Listing::bytes() const
{
    return reinterpret_cast<const char*>(this) + slotsOffset() + m_slotCount * sizeof(Slot);
}

bool WalkedFolders::Listing::next(std::size_t& position, std::uint32_t& slotIndex, Entry& entry) const
{
    if (position >= m_byteCount)
        return false;
    // Each entry is its kind's byte, then its name ending with 0.
    const char* at = bytes() + position;
    entry.type = static_cast<unsigned char>(at[0]);
    entry.name = at + 1;
    entry.slot = mayBeFolder(entry.type) ? &slotArray()[slotIndex++] : nullptr;
    position += 2 + std::strlen(entry.name);
    return true;
}

void WalkedFolders::Builder::add(const char* name, unsigned char type)
{
    m_bytes.push_back(static_cast<char>(type));
    m_bytes.append(name);
    m_bytes.push_back('\0');
    if (mayBeFolder(type))
        ++m_slotCount;
}

WalkedFolders::Ref WalkedFolders::Builder::make(
    const FileVersion& version, bool trusted, bool complete, const Listing* earlier)
{
    const std::size_t size = blockSize(m_slotCount, std::uint32_t(m_bytes.size()));
    void* block = ::operator new(size);
    auto* listing = new (block) Listing();
    listing->m_slotCount = m_slotCount;
    listing->m_byteCount = std::uint32_t(m_bytes.size());
    listing->m_trusted = trusted;
    listing->m_complete = complete;
    listing->m_version = version;
    Slot* folderSlots = listing->slotArray();
    for (std::uint32_t index = 0; index < m_slotCount; ++index)
        new (&folderSlots[index]) Slot();
    std::memcpy(const_cast<char*>(listing->bytes()), m_bytes.data(), m_bytes.size());
    listedByteCount.fetch_add(size, std::memory_order_relaxed);

    // The folders met before keep what is kept of them: most are as they
    // were, and each is checked anyway before its listing is used.
    if (earlier && earlier->m_slotCount > 0 && m_slotCount > 0) {
        std::unordered_map<std::string_view, Slot*> earlierFolders;
        std::size_t position = 0;
        std::uint32_t slotIndex = 0;
        Entry entry;
        while (earlier->next(position, slotIndex, entry)) {
            if (entry.slot)
                earlierFolders.emplace(entry.name, entry.slot);
        }
        position = 0;
        slotIndex = 0;
        while (listing->next(position, slotIndex, entry)) {
            if (!entry.slot)
                continue;
            const auto found = earlierFolders.find(entry.name);
            if (found != earlierFolders.end())
                entry.slot->store(found->second->load());
        }
    }
    m_bytes.clear();
    m_slotCount = 0;
    return Ref(listing);
}

WalkedFolders::Slot& WalkedFolders::Tree::scopeSlot(const QByteArray& encodedScope)
{
    std::lock_guard lock(m_mutex);
    std::unique_ptr<Slot>& slot = m_scopes[encodedScope];
    if (!slot)
        slot = std::make_unique<Slot>();
    return *slot;
}

std::shared_ptr<WalkedFolders::Tree> WalkedFolders::treeForPredicate(
    const QString& format, const QStringList& arguments)
{
    Trees& kept = trees();
    std::lock_guard lock(kept.mutex);
    const auto found = std::find_if(kept.trees.begin(), kept.trees.end(),
        [&](const std::shared_ptr<Tree>& tree) { return tree->isFor(format, arguments); });
    std::shared_ptr<Tree> tree;
    if (found != kept.trees.end()) {
        tree = *found;
        kept.trees.erase(found);
    } else {
        tree = std::make_shared<Tree>(format, arguments);
        if (kept.trees.size() >= KeptTrees)
            kept.trees.pop_back();
    }
    kept.trees.insert(kept.trees.begin(), tree);
    return tree;
}

bool WalkedFolders::mayBeFolder(unsigned char type)
{
    return type == DT_DIR || type == DT_UNKNOWN;
}

void WalkedFolders::clear()
{
    std::vector<std::shared_ptr<Tree>> dropped;
    {
        Trees& kept = trees();
        std::lock_guard lock(kept.mutex);
        dropped.swap(kept.trees);
    }
}

void WalkedFolders::release(Listing* listing)
{
    if (!listing || listing->m_references.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    Slot* folderSlots = listing->slotArray();
    for (std::uint32_t index = 0; index < listing->m_slotCount; ++index)
        folderSlots[index].~Slot();
    listedByteCount.fetch_sub(blockSize(listing->m_slotCount, listing->m_byteCount), std::memory_order_relaxed);
    listing->~Listing();
    ::operator delete(static_cast<void*>(listing));
}

} // namespace Platform
