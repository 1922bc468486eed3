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
    for (const auto& [path, item] : m_items) {
        if (!item->isRemoved())
            continue;
        LogConfigurator configurator;
        configurator.saveOnlyPathData = true;
        configurator.path = item->getSourcePath();
        const QString newPath = item->pathInTrash();
        if (!newPath.isEmpty())
            log.inGroupWithId(m_identifier, newPath, configurator);
        else
            log.inGroupWithIdFileRemovedWithConfigurator(m_identifier, configurator);
    }
}

void VQLogGroup::clearCache() const
{
    for (const auto& [path, item] : m_items)
        item->clearCache();
}
