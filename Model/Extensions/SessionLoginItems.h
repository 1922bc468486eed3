#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class SessionLoginItemRecord;

// The one synchronised access to the user's session login items. Every
// query reads the list afresh, so it sees changes made by anyone.
class SessionLoginItems {
public:
    static SessionLoginItems& sharedInstance();

    // Refreshes the records, each with its icon (32 by 32: the target's
    // icon, a generic application's without one), then calls the block for
    // each, under the lock.
    void enumerateItems(const std::function<void(const std::shared_ptr<SessionLoginItemRecord>&)>& block);
    // Whether the list holds an equal record; false for none.
    bool hasRecord(const std::shared_ptr<SessionLoginItemRecord>& record);
    // Whether the list, read now, holds no equal record; false when it
    // cannot be read.
    bool isKnownWithoutRecord(const std::shared_ptr<SessionLoginItemRecord>& record);
    // Removes every equal entry. True when they were removed and also when
    // the list holds no equal entry (the goal is reached); false, with the
    // list's status in errorNumber (when given), when a removal failed or
    // the list cannot be read (EIO).
    bool removeRecord(const std::shared_ptr<SessionLoginItemRecord>& record, int* errorNumber);

    // The records read at the last refresh.
    std::vector<std::shared_ptr<SessionLoginItemRecord>> items() const;

private:
    SessionLoginItems() = default;
    // The comparisons need no icons; drawing them reads every target.
    void updateLoginItemRecords(bool withIcons = false);

    mutable std::recursive_mutex m_lock;
    std::vector<std::shared_ptr<SessionLoginItemRecord>> m_items;
};
