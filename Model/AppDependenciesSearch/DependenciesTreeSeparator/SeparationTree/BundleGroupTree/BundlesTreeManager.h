#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleTreeInfo.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class SeparatedBundleItem;

// The application bundles that may belong to a group, and per application
// identity the knowledge-base group recorded for it. No lock: used on the
// separation's queue only.
class BundlesTreeManager {
public:
    // A bundle registered twice is kept once; the info of its identity is
    // replaced by a fresh one holding xmlGroupId (null for none).
    void registerBundle(const std::shared_ptr<SeparatedBundleItem>& item, const QString& xmlGroupId);

    // In the order registered.
    const std::vector<std::shared_ptr<SeparatedBundleItem>>& bundlesWithGroups() const { return m_bundlesWithGroups; }
    // None for an identity never registered.
    std::shared_ptr<BundleTreeInfo> bundleInfoForBundleId(const QString& uniqueIdentifier) const;

private:
    QHash<QString, std::shared_ptr<BundleTreeInfo>> m_bundleInfoForBundleId;
    std::vector<std::shared_ptr<SeparatedBundleItem>> m_bundlesWithGroups;
};
