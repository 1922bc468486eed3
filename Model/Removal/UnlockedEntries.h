#pragma once

#include "Platform/Foundation/FileReference.h"

#include <QString>

#include <optional>
#include <vector>

// The locks a route that unlocks as the user (Finder's) is about to take
// off, noted before it runs, each with a descriptor of its entry, so that
// every lock it took off goes back to what stays, wherever that is then:
// moved out of the way, its folder swapped for a link, or its move refused.
// A descriptor follows the entry itself, never a path, so nothing put at
// the entry's path meanwhile is locked instead.
class UnlockedEntries {
public:
    UnlockedEntries() = default;
    ~UnlockedEntries();
    UnlockedEntries(const UnlockedEntries&) = delete;
    UnlockedEntries& operator=(const UnlockedEntries&) = delete;

    // Notes the entry at the path when it is user-immutable; a link at the
    // path is no entry of its own. Given an identity, only while the path
    // is still that entry. Each entry is noted once.
    void note(const QString& path, const std::optional<Platform::FileReference::Identity>& identity = std::nullopt);
    size_t count() const { return m_entries.size(); }

    // Locks again every noted entry that lost its lock and still exists,
    // but for one now in a Trash, which keeps nothing of its lock (as the
    // try's lock again leaves it), unless it is a file with other names:
    // the lock is theirs too. Answers how many were locked again, and lets
    // every entry go.
    int giveBack();

private:
    struct Held {
        int fd = -1;
        Platform::FileReference::Identity identity;
    };
    std::vector<Held> m_entries;
};
