#include "Network/RemoveDataCollector.h"

#include "Network/RemovedItemDataCollected.h"

void RemoveDataCollector::addData(const std::shared_ptr<RemovedItemDataCollected>& record)
{
    if (!record)
        return;
    std::lock_guard lock(m_lock);
    m_content[record->sourceKey()] = record;
}

bool RemoveDataCollector::hasData() const
{
    std::lock_guard lock(m_lock);
    return !m_content.empty();
}

void RemoveDataCollector::clearData()
{
    std::lock_guard lock(m_lock);
    m_content.clear();
}

std::vector<std::shared_ptr<RemovedItemDataCollected>> RemoveDataCollector::records() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::shared_ptr<RemovedItemDataCollected>> list;
    for (const auto& [key, record] : m_content)
        list.push_back(record);
    return list;
}
