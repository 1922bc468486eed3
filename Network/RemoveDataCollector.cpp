/*
 * Puts one mutex around the record collector, so that adding, reading, clearing and building the
 * report exclude each other.
 */
#include "Network/RemoveDataCollector.h"

void RemoveDataCollector::addData(const std::shared_ptr<RemovedItemDataCollected>& record)
{
    std::lock_guard lock(m_lock);
    m_collector.addData(record);
}

bool RemoveDataCollector::hasData() const
{
    std::lock_guard lock(m_lock);
    return m_collector.hasData();
}

void RemoveDataCollector::clearData()
{
    std::lock_guard lock(m_lock);
    m_collector.clearData();
}

std::vector<std::shared_ptr<RemovedItemDataCollected>> RemoveDataCollector::records() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::shared_ptr<RemovedItemDataCollected>> list;
    for (const auto& [key, record] : m_collector.content())
        list.push_back(record);
    return list;
}

std::optional<QByteArray> RemoveDataCollector::buildJSON() const
{
    std::lock_guard lock(m_lock);
    // This object goes along as the delegate while m_lock is held, so jsonObjectForRecords() must
    // not lock it again.
    return m_collector.buildJSON(*this);
}

std::optional<QJsonValue> RemoveDataCollector::jsonObjectForRecords(const QJsonArray& records) const
{
    // No value instead of "[]", so that an empty report is not sent.
    if (records.isEmpty())
        return std::nullopt;
    return QJsonValue(records);
}
