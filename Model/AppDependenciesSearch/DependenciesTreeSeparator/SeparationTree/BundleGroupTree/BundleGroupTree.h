#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundlesTreeManager.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/GroupsTreeManager.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppsGroupInfo;
class SeparatedBundleItem;

// Decides which application bundles of a scan form which group: the
// applications installed into one folder below an Applications folder, and
// those the knowledge base lists under one domain group. A folder group
// wins: an application of a knowledge-base group found in a group folder
// breaks that knowledge-base group for the rest of the scan.
//
// One tree per scan, owned by the separator. No lock: registration,
// distribution and settling run on the separation's queue one after
// another; the groups are handed out on the main queue afterwards. While
// distributing, the groups hop synchronously to the main queue to look up
// domain identifiers, so the main thread must never wait for that queue.
class BundleGroupTree {
public:
    static std::shared_ptr<BundleGroupTree> init();

    BundleGroupTree();

    // A bundle with no path, inside another application or of a system
    // domain takes part in no group.
    void addItem(const std::shared_ptr<SeparatedBundleItem>& item);
    // Once, when the related-file search begins: hands every registered
    // bundle to its group, then the entries of each group's folder.
    void distributeApps();

    std::shared_ptr<AppsGroupInfo> groupTreeInfoForGroupId(const QString& groupId) const;
    std::shared_ptr<AppsGroupInfo> groupTreeInfoForBundleItem(const std::shared_ptr<SeparatedBundleItem>& item) const;
    // Drops the "/Applications/Utilities" group, then calls the block once
    // for every other group, in no defined order.
    void iterateOverRecordsWithBlock(const GroupsTreeManager::GroupBlock& block);

    // The folder directly below an Applications folder that holds the
    // bundle at any depth; null for none (a bundle directly in an
    // Applications folder, or outside both).
    QString groupFolderForBundlePath(const QString& bundlePath) const;

    const QSet<QString>& brokenXmlGroupIDs() const { return m_brokenXmlGroupIDs; }
    const BundlesTreeManager& bundleManager() const { return m_bundleManager; }
    const GroupsTreeManager& groupManager() const { return m_groupManager; }
    const QString& userApplicationsPath() const { return m_userApplicationsPath; }

private:
    const QString& userApplicationsPathWithSlash() const;
    QString groupIdForBundleItem(const std::shared_ptr<SeparatedBundleItem>& item) const;
    // The name the file manager shows for the folder.
    static QString displayNameAtPath(const QString& path);

    QSet<QString> m_brokenXmlGroupIDs;
    BundlesTreeManager m_bundleManager;
    GroupsTreeManager m_groupManager;
    const QString m_userApplicationsPath;
    mutable QString m_userApplicationsPathWithSlash;
    // System bundles turned away by addItem: a group whose folder holds one
    // learns of it when the bundles are distributed, so that its folder is
    // never removed whole.
    QStringList m_systemBundlePaths;
};
