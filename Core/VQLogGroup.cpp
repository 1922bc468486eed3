#include "Core/VQLogGroup.h"

#include "Core/Log.h"
#include "Core/VQLogItem.h"

VQLogGroup::VQLogGroup(const QString& identifier)
    : m_identifier(identifier)
{
}

void VQLogGroup::cacheItem(const std::shared_ptr<VQLogItem>& item)
{
    if (!item || item->getSourcePath().isEmpty())
        return;
    m_items[item->getSourcePath()] = item;
}

bool VQLogGroup::hasRemovedItems() const
{
    for (const auto& [path, item] : m_items) {
        if (item->isRemoved())
            return true;
    }
    return false;
}

void VQLogGroup::writeToLog(Log& log) const
{
    std::vector<Log::FileRecord> records;
    for (const auto& [path, item] : m_items) {
        if (!item->isRemoved())
            continue;
        Log::FileRecord record;
        record.configurator.saveOnlyPathData = true;
        record.configurator.path = item->getSourcePath();
        record.newPath = item->pathInTrash();
        record.kind = record.newPath.isEmpty() ? Log::FileRecord::Kind::Removed : Log::FileRecord::Kind::MovedToTrash;
        records.push_back(std::move(record));
    }
    log.inGroupWithIdFileRecords(m_identifier, std::move(records));
}

void VQLogGroup::clearCache() const
{
    for (const auto& [path, item] : m_items)
        item->clearCache();
}
