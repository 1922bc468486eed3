// The decision every found file goes through once: may it be used at all,
// is it a system file, and to which domain of the tree it belongs.

#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByDomain.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecord.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

bool DependenciesTreeSeparator::addDepItem(const std::shared_ptr<DepFileItem>& item)
{
    return addDepItem(item, nullptr, false, nullptr);
}

bool DependenciesTreeSeparator::addDepItem(
    const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DepFileItem>& withParentDepItem)
{
    return addDepItem(item, withParentDepItem, false, nullptr);
}

bool DependenciesTreeSeparator::addDepItem(
    const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DomainIdentifier>& toDomainIdentifier)
{
    return addDepItem(item, nullptr, false, toDomainIdentifier);
}

bool DependenciesTreeSeparator::addSystemDepItem(const std::shared_ptr<DepFileItem>& item)
{
    return addDepItem(item, nullptr, true, nullptr);
}

bool DependenciesTreeSeparator::addDepItem(const std::shared_ptr<DepFileItem>& item,
    const std::shared_ptr<DepFileItem>& withParentDepItem, bool withSystemOverride,
    const std::shared_ptr<DomainIdentifier>& domainIdentifier)
{
    if (!item)
        return false;
    std::shared_ptr<DepFileItem> file = item;
    std::shared_ptr<DomainIdentifier> domain = domainIdentifier;
    const QString path = file->getPath();

    // Skipped files are still assigned; the delivery leaves them out.
    const bool skipped = isSkipPath(path);
    if (skipped)
        file->setIsInSkipList(true);
    if (!isCanAddDepItem(file))
        return false;
    if (BundleDepFileItem::isPathInFramework(path))
        return false;

    // A link is never taken for the bundle it leads to: reading the bundle
    // through it would let any link decide which application a file belongs
    // to (an alias to an application is placed by the file search itself).
    const bool isLink = file->getFileItem()->isSymLink();
    if (const std::shared_ptr<BundleDepFileItem> bundle
        = isLink ? nullptr : BundleDepFileItem::ConvertFromDepFileItem(file)) {
        file = bundle;
        if (skipped)
            file->setIsInSkipList(true);
        if (!domain) {
            // The bundle was read as its item was made, moments ago.
            const auto read = bundle->bundleReadWithInfo();
            domain = read ? DomainIdentifierBuilder::shared().findIdentifierForBundle(*read, bundle->getBundlePath())
                          : DomainIdentifierBuilder::shared().findIdentifierForBundleAt(bundle->getBundlePath());
        }
    } else if (!m_cachedRemoveFilesPermanently && PathsGenerator::GetInstance().pathInTrash(path)) {
        return false;
    }
    keepApplicationGroupsForBundles(file);

    file->setParentDepFileItem(withParentDepItem);
    if (!withParentDepItem && SeparatorByDomain::hasTeamPrefix(file->getFileItem()->getNameWithExt())) {
        std::lock_guard lock(m_lock);
        m_teamPrefixedItems.insert(file);
    }

    if (!withParentDepItem && !domain && separateSharedServiceContainer(file, path))
        return true;
    if (separateDepItemUsingKnowledgeBase(file))
        return true;
    // A kernel extension is taken only when the knowledge base knows it.
    if (path.endsWith(QStringLiteral(".kext"), Qt::CaseInsensitive))
        return false;
    if (withSystemOverride || isSystemDepItem(file)) {
        separateDepItemAsSystem(file);
        return true;
    }
    if (domain && separateDepItem(file, domain)) {
        // Accepted as placed even when the file refused the node (its parent
        // lies elsewhere in the tree); the report lists such files so that
        // they can be found.
        if (file->getCurrentBundleTree() != getTreeForDomainIdentifier(domain))
            addPartlyNotProcessed(file, withParentDepItem ? withParentDepItem : file);
        return true;
    }
    separateDepItem(file);
    if (file->getCurrentSeparatorType() > SEPARATOR_TYPE_NONE)
        return true;

    if (withParentDepItem) {
        addPartlyNotProcessed(file, withParentDepItem);
    } else {
        std::lock_guard lock(m_lock);
        m_arrFullyNotProcessedItems.insert(file);
    }
    return false;
}

void DependenciesTreeSeparator::addPartlyNotProcessed(
    const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DepFileItem>& parent)
{
    std::lock_guard lock(m_lock);
    m_arrPartlyNotProcessedItems[parent].insert(item);
}

void DependenciesTreeSeparator::keepApplicationGroupsForBundles(const std::shared_ptr<DepFileItem>& item)
{
    // The groups of application information hold application bundles,
    // preference panes and kernel extensions only: an item is an application
    // exactly when they hold files. A privileged helper tool or any other
    // loose executable a rule or record puts there is a service file, or the
    // helper a removed application left behind would list its leftover as
    // an installed application.
    if (item && !item->isBundleDepItem() && BundleDepFileItem::IsAppInfoDepGroup(item->getGroupType()))
        item->setGroupType(APP_DEPENDENCY_GROUP_TYPE_LIBRARY);
}

bool DependenciesTreeSeparator::isCanAddDepItem(const std::shared_ptr<DepFileItem>& item) const
{
    return item && item->getFileItem() && item->isExist();
}

namespace {

// The vendor part of an identifier (its first two levels, after a signing
// team's prefix), lower-cased; none for a name of fewer levels.
QString vendorOfIdentifier(const QString& name)
{
    QStringView rest = name;
    if (SeparatorByDomain::hasTeamPrefix(name))
        rest = rest.mid(SeparatorByDomain::TeamIdentifierLength + 1);
    const qsizetype first = rest.indexOf(QLatin1Char('.'));
    if (first <= 0)
        return {};
    const qsizetype second = rest.indexOf(QLatin1Char('.'), first + 1);
    return (second < 0 ? rest : rest.left(second)).toString().toLower();
}

} // namespace

bool DependenciesTreeSeparator::separateSharedServiceContainer(
    const std::shared_ptr<DepFileItem>& item, const QString& path)
{
    // A sandboxed service that several applications embed (a download
    // service of an updater) has one container for all of them, and keeps
    // in its caches a folder per application named after the application's
    // identifier. Such a container is told by its caches: a folder named
    // after an installed application of another vendor.
    const std::shared_ptr<FileItem> fileItem = item ? item->getFileItem() : nullptr;
    if (!fileItem || !fileItem->isDir() || fileItem->isPackage())
        return false;
    const QString& home = PathsGenerator::GetInstance().getHomeDirectory();
    static const QString containers = QStringLiteral("/Library/Containers/");
    if (home.isEmpty() || !path.startsWith(home) || QStringView(path).mid(home.size(), containers.size()) != containers
        || path.indexOf(QLatin1Char('/'), home.size() + containers.size()) >= 0)
        return false;
    const QString& containerName = fileItem->getNameWithExt();
    const QString vendor = vendorOfIdentifier(containerName);
    if (vendor.isEmpty())
        return false;
    // An installed application's own container is its own, whatever its
    // caches hold; and an embedded service keeps its files in its
    // container, none of its own beside it (the places searched before the
    // containers, preferences and caches, placed theirs already).
    if (const std::shared_ptr<BundleTreeNode> own
        = getTreeForDomainIdentifier(DomainBundleIdentifier::initWithBundleId(containerName));
        own && (own->hasVisibleApps() || !own->getDependencies().isEmpty()))
        return false;
    // The listing alone first, its folders named like identifiers only: a
    // container's caches may hold thousands of files.
    const QString cachesPath = path + QStringLiteral("/Data/Library/Caches");
    const std::vector<Platform::ListedEntry> folders
        = Platform::FileManager::defaultManager().listedEntriesOfDirectoryAtPath(
            cachesPath, [](const char* name, Platform::ListedEntry::Kind kind) {
                return (kind == Platform::ListedEntry::Kind::Folder || kind == Platform::ListedEntry::Kind::Unknown)
                    && std::strchr(name, '.') != nullptr;
            });
    const bool holdsAnotherApplication = std::any_of(folders.cbegin(), folders.cend(), [&](const auto& folder) {
        const QString& name = folder.name;
        const QString entryVendor = vendorOfIdentifier(name);
        if (entryVendor.isEmpty() || entryVendor == vendor)
            return false;
        const std::shared_ptr<BundleTreeNode> node
            = getTreeForDomainIdentifier(DomainBundleIdentifier::initWithBundleId(name));
        return node && node->hasVisibleApps();
    });
    if (!holdsAnotherApplication)
        return false;
    const std::shared_ptr<FileItem> caches = FileItem::createTreeForPath(cachesPath, 1);
    const FileItem::ChildList* entries = caches ? caches->childrenInNameOrder() : nullptr;
    if (!entries)
        return false;
    // The container is no one's while an application it serves is
    // installed; each folder of its caches is decided by its own name.
    separateDepItemAsSystem(item);
    saveFileItemsTree(caches);
    for (const std::shared_ptr<FileItem>& entry : *entries)
        addDepItem(DepFileItem::initWithFileItem(entry, APP_DEPENDENCY_GROUP_TYPE_CACHES));
    return true;
}

bool DependenciesTreeSeparator::isSystemDepItem(const std::shared_ptr<DepFileItem>& item) const
{
    if (!item || !item->getFileItem())
        return false;
    const QString& name = item->getFileItem()->getNameWithExt();
    return name.compare(QStringLiteral(".DS_Store"), Qt::CaseInsensitive) == 0
        || name.compare(QStringLiteral(".localized"), Qt::CaseInsensitive) == 0;
}

bool DependenciesTreeSeparator::separateDepItemUsingKnowledgeBase(const std::shared_ptr<DepFileItem>& item)
{
    if (!item || !m_knowledgeBase)
        return false;
    std::vector<std::shared_ptr<BundleTreeNode>> nodes;
    std::vector<std::shared_ptr<KnowledgeRecord>> records;
    bool isKnown = false;
    bool isSystem = false;
    bool isVisibleSomewhere = false;
    m_knowledgeBase->enumerateRecordsForFileItem(
        item->getFileItem(), [&](const std::shared_ptr<KnowledgeRecord>& record) {
            if (!record)
                return;
            if (record->isSystemItem()) {
                isSystem = true;
                isKnown = true;
                return;
            }
            const std::shared_ptr<BundleTreeNode> node = createDomainWithIdentifier(record->domainIdentifier());
            if (!node)
                return;
            nodes.push_back(node);
            records.push_back(record);
            if (node->hasVisibleApps())
                isVisibleSomewhere = true;
            isKnown = true;
        });
    if (!isKnown)
        return false;
    if (isSystem) {
        separateDepItemAsSystem(item);
        return true;
    }

    // Every domain that names the file gets it (the later ones as copies);
    // when one of them has an application the user sees, only such domains.
    std::shared_ptr<DepFileItem> used = item;
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        if (isVisibleSomewhere && !nodes[index]->hasVisibleApps())
            continue;
        if (index > 0)
            used = used->createCopyOfDepFileItem();
        used->applyKnowledgeRecord(records[index]);
        keepApplicationGroupsForBundles(used);
        used->addToBundleTreeNode(nodes[index], SEPARATOR_TYPE_KNOWLEDGE_BASE);
    }
    return true;
}

void DependenciesTreeSeparator::separateDepItemAsSystem(const std::shared_ptr<DepFileItem>& item)
{
    if (!item)
        return;
    std::lock_guard lock(m_lock);
    m_arrSystemItems.insert(item);
}

void DependenciesTreeSeparator::separateDepItem(const std::shared_ptr<DepFileItem>& item)
{
    if (!item)
        return;
    if (item->getFileItem() && item->getFileItem()->isPackage() && separatePackageDepItem(item))
        return;
    if (const std::shared_ptr<BundleTreeNode> node = nodeOfFrameworkBuild(item)) {
        item->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN, PlacingRule::FrameworkBuild);
        if (item->getCurrentSeparatorType() > SEPARATOR_TYPE_NONE)
            return;
    }
    // A file found inside a placed folder may only go below that folder's
    // node: where the node has nothing below it, no search can place the
    // file, and most files of a walk lie in such folders.
    if (const std::shared_ptr<DepFileItem> parent = item->getParentDepFileItem()) {
        if (const std::shared_ptr<BundleTreeNode> node = parent->getCurrentBundleTree(); node && !node->hasSubTrees())
            return;
    }
    m_pSeparatorByName->separateItem(item, SEPARATOR_TYPE_FULL_NAME);
    m_pSeparatorByDomain->separateItem(item, SEPARATOR_TYPE_FULL_DOMAIN);
    m_pSeparatorByDomain->separateItem(item, SEPARATOR_TYPE_PART_DOMAIN);
    m_pSeparatorByName->separateItem(item, SEPARATOR_TYPE_PART_NAME);
}

std::shared_ptr<BundleTreeNode> DependenciesTreeSeparator::nodeOfFrameworkBuild(
    const std::shared_ptr<DepFileItem>& item) const
{
    // An application made with a desktop framework and built without an
    // identifier of its own is `prefix` followed by its name, and its helpers and older builds keep
    // files under that name.
    // Every file comes here: the name is looked at without copying it.
    static const QString prefix = QStringLiteral("com.electron.");
    static const QString group = QStringLiteral("group.");
    const QString name = item ? item->getNameUsedToSeparateItem() : QString();
    QStringView rest = name;
    if (SeparatorByDomain::hasTeamPrefix(name))
        rest = rest.mid(SeparatorByDomain::TeamIdentifierLength + 1);
    if (rest.startsWith(group, Qt::CaseInsensitive))
        rest = rest.mid(group.size());
    if (!rest.startsWith(prefix, Qt::CaseInsensitive))
        return nullptr;
    const QString level = rest.mid(prefix.size()).toString().section(QLatin1Char('.'), 0, 0);
    if (level.isEmpty())
        return nullptr;
    const std::shared_ptr<BundleTreeNode> builds
        = getTreeForDomainIdentifier(DomainBundleIdentifier::initWithBundleId(prefix.chopped(1)));
    const std::shared_ptr<BundleTreeNode> own = builds ? builds->getSubLevelWithName(level) : nullptr;
    if (own && own->hasAppInfosInSubtree())
        return nullptr;
    return m_pSeparatorByName->findTreeNodeNamedByWord(NamePreparedForSeparators(level).alphanumericName(), builds);
}

bool DependenciesTreeSeparator::separatePackageDepItem(const std::shared_ptr<DepFileItem>& item)
{
    const QString path = item ? item->getPath() : QString();
    if (path.isEmpty())
        return false;
    const std::shared_ptr<DomainIdentifier> domain = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(path);
    return domain && separateDepItem(item, domain);
}

bool DependenciesTreeSeparator::separateDepItem(
    const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DomainIdentifier>& toDomainIdentifier)
{
    if (!item)
        return false;
    const std::shared_ptr<BundleTreeNode> node = createDomainWithIdentifier(toDomainIdentifier);
    if (!node)
        return false;
    // A file whose parent sits elsewhere in the tree refuses the node; it
    // still counts as placed, as the knowledge base asked for this domain.
    item->addToBundleTreeNode(node, SEPARATOR_TYPE_DIRECT);
    return true;
}
