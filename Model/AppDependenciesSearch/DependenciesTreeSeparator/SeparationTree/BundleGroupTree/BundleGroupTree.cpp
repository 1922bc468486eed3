/*
 * Builds the groups of one scan in two passes and then answers which group a bundle belongs to.
 * addItem filters each bundle, creates its folder or knowledge-base group on first need and
 * registers the bundle with its knowledge-base id. distributeApps then resolves every registered
 * bundle again, so that one registered early can still land in a group created later, and adds
 * system bundle paths and folder entries to the groups. The look-ups and the final iteration read
 * the same two managers, so they give filled groups only after distributeApps has run.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleGroupTree.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/KnowledgeBase/BundleExcludeList.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecordDomainGroup.h"
#include "Platform/Foundation/FileManager.h"

namespace {

const QString kApplicationsPath = QStringLiteral("/Applications");
const QString kApplicationsPathWithSlash = QStringLiteral("/Applications/");

// Cuts the last component by text alone: "/Applications/Suite" gives "/Applications", and a path
// without a slash gives null. The parent of "/" is "/" again, so a climbing loop has to stop there
// itself.
QString parentPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

} // namespace

std::shared_ptr<BundleGroupTree> BundleGroupTree::init()
{
    return std::make_shared<BundleGroupTree>();
}

BundleGroupTree::BundleGroupTree()
    : m_userApplicationsPath(PathsGenerator::GetInstance().buildUserApplicationsDirectory())
{
}

const QString& BundleGroupTree::userApplicationsPathWithSlash() const
{
    // Built on first use and kept. Without a user folder it stays null, which
    // groupFolderForBundlePath takes as no match. Const look-ups can write this cache, so they
    // must not run concurrently.
    if (m_userApplicationsPathWithSlash.isNull() && !m_userApplicationsPath.isEmpty())
        m_userApplicationsPathWithSlash = m_userApplicationsPath + QLatin1Char('/');
    return m_userApplicationsPathWithSlash;
}

QString BundleGroupTree::groupFolderForBundlePath(const QString& bundlePath) const
{
    // For "/Applications/Suite/Tools/App.app" the climb starts at "/Applications/Suite/Tools",
    // moves to "/Applications/Suite", finds "/Applications" above it and returns
    // "/Applications/Suite". For "/Applications/App.app" the folder is "/Applications", which
    // lacks the trailing slash of the prefix, so the result is null.
    QString folder = parentPath(bundlePath);
    const QString& userWithSlash = userApplicationsPathWithSlash();
    const bool inApplications = folder.startsWith(kApplicationsPathWithSlash);
    const bool inUserApplications = !userWithSlash.isEmpty() && folder.startsWith(userWithSlash);
    if (!inApplications && !inUserApplications)
        return {};
    if (folder == kApplicationsPath || folder == m_userApplicationsPath)
        return {};
    // The prefix tests above guarantee that climbing reaches an
    // Applications folder.
    for (QString up = parentPath(folder); !up.isEmpty() && up != QStringLiteral("/"); up = parentPath(folder)) {
        if (up == kApplicationsPath || up == m_userApplicationsPath)
            return folder;
        folder = up;
    }
    return {};
}

QString BundleGroupTree::displayNameAtPath(const QString& path)
{
    return Platform::FileManager::defaultManager().displayNameAtPath(path);
}

void BundleGroupTree::addItem(const std::shared_ptr<SeparatedBundleItem>& item)
{
    if (!item || !item->bundle() || !item->domainIdentifier())
        return;
    const auto& bundle = item->bundle();
    const QString path = bundle->getPath();
    if (path.isEmpty() || bundle->isInOtherApp())
        return;
    const QString groupFolder = groupFolderForBundlePath(path);
    // A system bundle creates no group and is not registered, yet its path is kept: distributeApps
    // reports it to the group whose folder holds it, whatever the order of arrival.
    if (BundleExcludeList::GetInstance().isSystemDomainIdentifier(item->domainIdentifier())) {
        if (!m_systemBundlePaths.contains(path))
            m_systemBundlePaths << path;
        return;
    }

    QString xmlGroupId;
    std::shared_ptr<KnowledgeRecordDomainGroup> domainGroup;
    if (const auto base = KnowledgeBase::sharedInstance()) {
        domainGroup = base->groupBySubdomainIdentifier(item->domainIdentifier());
        if (domainGroup && domainGroup->domainIdentifier())
            xmlGroupId = domainGroup->domainIdentifier()->uniqueIdentifier();
    }

    if (!groupFolder.isNull()) {
        // Once the id is in this set, later bundles outside group folders neither join nor create
        // its group.
        if (!xmlGroupId.isNull())
            m_brokenXmlGroupIDs.insert(xmlGroupId);
        if (!m_groupManager.groupInfoForGroupId(groupFolder)) {
            // A folder group uses its folder as both identifier and path.
            auto group = std::make_shared<AppsGroupInfo>(groupFolder, displayNameAtPath(groupFolder));
            group->setGroupPath(groupFolder);
            m_groupManager.addGroup(group);
        }
    } else {
        if (xmlGroupId.isNull() || m_brokenXmlGroupIDs.contains(xmlGroupId))
            return;
        if (!m_groupManager.groupInfoForGroupId(xmlGroupId)) {
            auto group = std::make_shared<AppsGroupInfo>(xmlGroupId, domainGroup->name());
            group->setGroupPath(domainGroup->path());
            m_groupManager.addGroup(group);
        }
    }
    // The knowledge-base id is stored even for a bundle in a group folder; groupIdForBundleItem
    // falls back to it when no group stands for that folder.
    m_bundleManager.registerBundle(item, xmlGroupId);
}

QString BundleGroupTree::groupIdForBundleItem(const std::shared_ptr<SeparatedBundleItem>& item) const
{
    if (!item || !item->bundle() || !item->domainIdentifier())
        return {};
    const QString groupFolder = groupFolderForBundlePath(item->bundle()->getPath());
    if (!groupFolder.isNull()) {
        // Goes through the folder mapping rather than taking the folder as the id, since a
        // knowledge-base group may have the same path and own the mapping.
        const QString groupId = m_groupManager.groupIdForCommonPath(groupFolder);
        if (!groupId.isNull())
            return groupId;
    }
    if (const auto info = m_bundleManager.bundleInfoForBundleId(item->domainIdentifier()->uniqueIdentifier()))
        return info->xmlGroupId;
    return {};
}

void BundleGroupTree::distributeApps()
{
    for (const auto& item : m_bundleManager.bundlesWithGroups()) {
        const QString groupId = groupIdForBundleItem(item);
        if (groupId.isNull())
            continue;
        if (const auto group = m_groupManager.groupInfoForGroupId(groupId))
            group->addSeparatedBundle(item);
    }

    m_groupManager.iterateOverGroups([this](const std::shared_ptr<AppsGroupInfo>& group) {
        const QString folder = group->groupPath();
        if (folder.isEmpty())
            return;
        // The closing slash keeps "/Applications/Suite2/App.app" out of the group for
        // "/Applications/Suite".
        const QString folderWithSlash = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        for (const QString& systemPath : m_systemBundlePaths) {
            if (systemPath.startsWith(folderWithSlash))
                group->addSystemBundlePath(systemPath);
        }
        Platform::Error error;
        const QStringList names = Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(folder, &error);
        for (const QString& name : names)
            group->addFolderEntryAtPath(folderWithSlash + name);
    });
}

std::shared_ptr<AppsGroupInfo> BundleGroupTree::groupTreeInfoForGroupId(const QString& groupId) const
{
    return m_groupManager.groupInfoForGroupId(groupId);
}

std::shared_ptr<AppsGroupInfo> BundleGroupTree::groupTreeInfoForBundleItem(
    const std::shared_ptr<SeparatedBundleItem>& item) const
{
    const QString groupId = groupIdForBundleItem(item);
    return groupId.isNull() ? nullptr : m_groupManager.groupInfoForGroupId(groupId);
}

void BundleGroupTree::iterateOverRecordsWithBlock(const GroupsTreeManager::GroupBlock& block)
{
    m_groupManager.removeUtilitiesGroup();
    m_groupManager.iterateOverGroups(block);
}
