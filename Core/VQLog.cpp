#include "Core/VQLog.h"

#include "Core/LogManager.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/VQLogFactory.h"
#include "Core/VQLogGroup.h"
#include "Core/VQLogItem.h"
#include "Core/WritableLog.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/Removal/EmptyFolderRemoveItem.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"

#include <set>

namespace {

// Any one of the applications that hold a related file; the smallest
// identifier, so that the same run always logs it in the same group.
QString identifierOfRelatedFile(const AppDependencyItem& item)
{
    std::set<std::shared_ptr<AppsContainer>> appItems;
    item.addAppItemsToSet(appItems);
    QString chosen;
    for (const auto& appItem : appItems) {
        const auto domain = appItem ? appItem->domainIdentifier() : nullptr;
        const QString identifier = domain ? domain->uniqueIdentifier() : QString();
        if (!identifier.isEmpty() && (chosen.isEmpty() || identifier < chosen))
            chosen = identifier;
    }
    return chosen;
}

// The application identifier and path of an item the log follows; both
// null for any other item.
std::pair<QString, QString> identifierAndPath(const std::shared_ptr<UnifiedRemoveItem>& item)
{
    if (const auto related = std::dynamic_pointer_cast<AppDependencyItem>(item))
        return { identifierOfRelatedFile(*related), related->getUnifiedRemoveFileItemPath() };
    // An emptied folder is logged as the related file it is removed through.
    if (const auto folder = std::dynamic_pointer_cast<EmptyFolderRemoveItem>(item))
        return identifierAndPath(folder->dependencyItem());
    if (const auto row = std::dynamic_pointer_cast<RemoveDisplayFileItem>(item)) {
        const auto remover = std::dynamic_pointer_cast<FastRemoveItem>(row->delegate());
        if (!remover)
            return {};
        const auto domain = remover->getDomainIdentifier();
        return { domain ? domain->uniqueIdentifier() : QString(), row->getCachedPath() };
    }
    return {};
}

} // namespace

VQLog& VQLog::shared()
{
    static VQLog instance;
    return instance;
}

VQLog::VQLog()
    : m_factory(std::make_shared<VQLogFactory>())
{
    LogManager::shared().setLogFactory(m_factory);
}

void VQLog::beginLogForRemoveItems(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items)
{
    std::map<QString, std::shared_ptr<VQLogGroup>> groups;
    Platform::FileReference::CanonicalFolders folders;
    for (const auto& item : items) {
        const auto [identifier, path] = identifierAndPath(item);
        if (identifier.isEmpty() || path.isEmpty())
            continue;
        auto& group = groups[identifier];
        if (!group)
            group = std::make_shared<VQLogGroup>(identifier);
        group->cacheItem(std::make_shared<VQLogItem>(path, Platform::FileReference(path, folders)));
    }
    std::vector<std::shared_ptr<VQLogGroup>> list;
    for (const auto& [identifier, group] : groups)
        list.push_back(group);
    beginLogOfGroups(list);
}

void VQLog::beginLogOfGroups(const std::vector<std::shared_ptr<VQLogGroup>>& groups)
{
    endLog();
    std::lock_guard lock(m_mutex);
    m_isLoggingTurnOn = NSUserDefaultsSettings::logRemovedFiles();
    if (!m_isLoggingTurnOn)
        return;
    for (const auto& group : groups)
        addGroup(group);
}

void VQLog::endLog()
{
    std::lock_guard lock(m_mutex);
    if (!m_isLoggingTurnOn)
        return;
    // Each file is looked at now, after the removal; the files of a folder
    // that is gone all at once.
    clearCache();
    Platform::FileReference::Resolver resolver;
    for (const auto& [identifier, group] : m_groups)
        group->lookAtItems(resolver);
    if (hasRemovedItems()) {
        LogManager& manager = LogManager::shared();
        manager.beginLog();
        if (const auto log = manager.getCurrentLog()) {
            for (const auto& [identifier, group] : m_groups)
                group->writeToLog(*log);
        }
        manager.endLog();
    }
    m_groups.clear();
}

void VQLog::addGroup(const std::shared_ptr<VQLogGroup>& group)
{
    if (!group || group->getIdentifier().isEmpty())
        return;
    std::lock_guard lock(m_mutex);
    m_groups[group->getIdentifier()] = group;
}

std::shared_ptr<VQLogGroup> VQLog::groupWithIdentifier(const QString& identifier) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_groups.find(identifier);
    return found == m_groups.end() ? nullptr : found->second;
}

std::shared_ptr<VQLogGroup> VQLog::groupById(const QString& identifier) const
{
    return groupWithIdentifier(identifier);
}

bool VQLog::hasRemovedItems() const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [identifier, group] : m_groups) {
        if (group->hasRemovedItems())
            return true;
    }
    return false;
}

void VQLog::clearCache() const
{
    std::lock_guard lock(m_mutex);
    for (const auto& [identifier, group] : m_groups)
        group->clearCache();
}

bool VQLog::isLoggingTurnOn() const
{
    std::lock_guard lock(m_mutex);
    return m_isLoggingTurnOn;
}

QString VQLog::logFolderPath() const
{
    return m_factory->logFolderPath();
}
