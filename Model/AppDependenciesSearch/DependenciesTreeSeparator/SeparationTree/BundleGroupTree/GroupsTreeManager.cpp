/*
 * Keeps two hashes, groups by identifier and group identifiers by folder, so a folder is resolved
 * to its group in two look-ups. Adding a group with a folder, or removing one, touches both.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/GroupsTreeManager.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"

std::shared_ptr<AppsGroupInfo> GroupsTreeManager::groupInfoForGroupId(const QString& groupId) const
{
    return m_groupInfoForGroupId.value(groupId);
}

QString GroupsTreeManager::groupIdForCommonPath(const QString& path) const
{
    return m_groupIdForCommonPath.value(path);
}

void GroupsTreeManager::addGroup(const std::shared_ptr<AppsGroupInfo>& group)
{
    if (!group)
        return;
    m_groupInfoForGroupId.insert(group->uniqueIdentifier(), group);
    // A group whose path is null can be reached by its identifier only.
    if (!group->groupPath().isNull())
        m_groupIdForCommonPath.insert(group->groupPath(), group->uniqueIdentifier());
}

void GroupsTreeManager::removeUtilitiesGroup()
{
    // Found by folder, so the group standing for it is dropped whatever its identifier.
    const QString groupId = m_groupIdForCommonPath.value(QStringLiteral("/Applications/Utilities"));
    if (groupId.isNull())
        return;
    const auto group = m_groupInfoForGroupId.take(groupId);
    if (group && !group->groupPath().isNull())
        m_groupIdForCommonPath.remove(group->groupPath());
}

void GroupsTreeManager::iterateOverGroups(const GroupBlock& block) const
{
    if (!block)
        return;
    // A copy: the block may reach back into the tree.
    const auto groups = m_groupInfoForGroupId;
    for (const auto& group : groups)
        block(group);
}
