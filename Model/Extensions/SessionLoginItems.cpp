#include "Model/Extensions/SessionLoginItems.h"

#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"

SessionLoginItems& SessionLoginItems::sharedInstance()
{
    static SessionLoginItems instance;
    return instance;
}

void SessionLoginItems::updateLoginItemRecords()
{
    m_items.clear();
    for (const auto& entry : Platform::SessionLoginItemList::items())
        m_items.push_back(SessionLoginItemRecord::initWithURL(entry.url, entry.displayName));
}

void SessionLoginItems::enumerateItems(
    const std::function<void(const std::shared_ptr<SessionLoginItemRecord>&)>& block)
{
    std::lock_guard lock(m_lock);
    updateLoginItemRecords();
    // By index, re-reading the count: the block may refresh the list.
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto record = m_items[i];
        block(record);
    }
}

bool SessionLoginItems::hasRecord(const std::shared_ptr<SessionLoginItemRecord>& record)
{
    if (!record)
        return false;
    std::lock_guard lock(m_lock);
    updateLoginItemRecords();
    for (const auto& item : m_items) {
        if (item->isEqualToRecord(record))
            return true;
    }
    return false;
}

bool SessionLoginItems::removeRecord(const std::shared_ptr<SessionLoginItemRecord>& record, int* errorNumber)
{
    std::lock_guard lock(m_lock);
    bool removed = true;
    const auto entries = Platform::SessionLoginItemList::items();
    for (int i = 0; record && i < entries.size(); ++i) {
        const auto candidate = SessionLoginItemRecord::initWithURL(entries[i].url, entries[i].displayName);
        if (!candidate->isEqualToRecord(record))
            continue;
        const int status = Platform::SessionLoginItemList::removeItemAtIndex(i);
        removed = status == 0;
        if (errorNumber)
            *errorNumber = status;
        break;
    }
    if (removed)
        updateLoginItemRecords();
    return removed;
}

std::vector<std::shared_ptr<SessionLoginItemRecord>> SessionLoginItems::items() const
{
    std::lock_guard lock(m_lock);
    return m_items;
}
