/*
 * Keeps the registered bundles in a list for ordered iteration and their group ids in a hash for
 * look-up by application identity.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundlesTreeManager.h"

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"

#include <algorithm>

void BundlesTreeManager::registerBundle(const std::shared_ptr<SeparatedBundleItem>& item, const QString& xmlGroupId)
{
    if (!item || !item->domainIdentifier())
        return;
    // Compares pointers, so two items with the same identity both stay in the list while sharing
    // one info, that of the later registration.
    if (std::find(m_bundlesWithGroups.begin(), m_bundlesWithGroups.end(), item) == m_bundlesWithGroups.end())
        m_bundlesWithGroups.push_back(item);
    auto info = std::make_shared<BundleTreeInfo>();
    info->xmlGroupId = xmlGroupId;
    m_bundleInfoForBundleId.insert(item->domainIdentifier()->uniqueIdentifier(), info);
}

std::shared_ptr<BundleTreeInfo> BundlesTreeManager::bundleInfoForBundleId(const QString& uniqueIdentifier) const
{
    return m_bundleInfoForBundleId.value(uniqueIdentifier);
}
