// Settling the tree into each application's and each leftover's files, and
// handing them to the delegate; then the application groups on the main
// queue.

#include "Core/FileItem.h"
#include "Core/NSStringParentFolder.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleGroupTree.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/AppsList/AppItemListsOwner.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Leftovers/DuplicateRemainsFilter.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

std::size_t countOf(const std::optional<BundleTreeNodeStatistics::Trees>& trees)
{
    return trees ? trees->size() : 0;
}

std::shared_ptr<BundleTreeNode> singleTree(const std::optional<BundleTreeNodeStatistics::Trees>& trees)
{
    if (!trees || trees->size() != 1)
        return nullptr;
    const auto nodes = trees->nodes();
    return nodes.empty() ? nullptr : nodes.front();
}

std::vector<std::shared_ptr<DepFileItem>> sortedByPath(const DependenciesTreeSeparator::DepFileItems& set)
{
    // Each path is taken once, not at every comparison.
    std::vector<std::pair<QString, std::shared_ptr<DepFileItem>>> byPath;
    byPath.reserve(set.size());
    for (const std::shared_ptr<DepFileItem>& file : set)
        byPath.emplace_back(file->getPath(), file);
    std::sort(
        byPath.begin(), byPath.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<std::shared_ptr<DepFileItem>> files;
    files.reserve(byPath.size());
    for (auto& [path, file] : byPath)
        files.push_back(std::move(file));
    return files;
}

// The node's children in the order of their names.
std::vector<std::shared_ptr<BundleTreeNode>> sortedSubTrees(const std::shared_ptr<BundleTreeNode>& node)
{
    std::vector<std::shared_ptr<BundleTreeNode>> children;
    for (const auto& child : node->getSubTrees())
        children.push_back(child);
    std::sort(children.begin(), children.end(),
        [](const auto& left, const auto& right) { return left->getLevelName() < right->getLevelName(); });
    return children;
}

// Whether a file of the subtree is a saved window state, which only an
// application with windows leaves.
bool holdsSavedState(const std::shared_ptr<BundleTreeNode>& node)
{
    return node->anyDependencyInSubtree(
        [](const auto& file) { return file->getPath().contains(QStringLiteral("/Library/Saved Application State/")); });
}

// Whether a folder of the subtree lies in an Application Support folder
// itself, not in a vendor's folder there: an application's own data.
bool holdsOwnSupportFolder(const std::shared_ptr<BundleTreeNode>& node)
{
    return node->anyDependencyInSubtree([](const auto& file) {
        // The place first: only a file right inside such a folder is asked
        // of the disk.
        const QFileInfo info(file->getPath());
        return info.path().endsWith(QStringLiteral("/Library/Application Support")) && info.isDir()
            && !info.isSymLink();
    });
}

// A subtree without a visible application that holds an application's
// traces: a strong reference (a container), a saved window state or a
// folder of its own in Application Support (a helper of the installed
// product keeps its data in the vendor's folder or none).
bool isRemovedProduct(const std::shared_ptr<BundleTreeNode>& node)
{
    const auto stats = node->currentNodeStatsPlusSubNodes();
    if (!stats || countOf(stats->visibleTrees) > 0)
        return false;
    return countOf(stats->strongAppTrees) > 0 || holdsSavedState(node) || holdsOwnSupportFolder(node);
}

// The name's letters and digits in lower case.
QString foldedName(const QString& name)
{
    QString word;
    for (const QChar character : name) {
        if (character.isLetterOrNumber())
            word.append(character.toLower());
    }
    return word;
}

// The names the node's own applications answer to, in letters and digits,
// of the length at least.
QStringList namesOfApplications(const std::shared_ptr<BundleTreeNode>& node, qsizetype shortest)
{
    QStringList names;
    for (const auto& app : node->getAppInfos()) {
        for (const QString& name : { app->getBinaryName(), app->getDisplayName(), app->getBundleNameFromBundle(),
                 QFileInfo(app->getBundlePath()).completeBaseName() }) {
            if (const QString folded = foldedName(name); folded.size() >= shortest)
                names << folded;
        }
    }
    return names;
}

// Whether the application's identifier spells one of the names its
// applications answer to: a level below the vendor's that a name holds or
// that holds a name, also without a version's digits ("meet2" of "Finch
// Meet"), or the vendor's level where the levels below it are a
// platform's or a helper's words or a version ("com.kestrel.desktop" of
// "Kestrel", "com.vendortext.4" of "Vendor Text"). A
// bundle whose identifier is a framework's or a service's ("….core",
// "….svc") spells none: the application keeps its files under another
// identifier of its vendor, which the Mac cannot tell from a removed
// product's.
bool identifierSpellsItsName(const std::shared_ptr<BundleTreeNode>& application,
    const std::shared_ptr<BundleTreeNode>& vendor)
{
    const QStringList names = namesOfApplications(application, 3);
    if (names.isEmpty())
        return true;
    const auto spells = [&names](QString word) {
        if (word.size() < 3)
            return false;
        const auto spelled = [&names](const QString& level) {
            return std::any_of(names.cbegin(), names.cend(),
                [&level](const QString& name) { return name.contains(level) || level.contains(name); });
        };
        if (spelled(word))
            return true;
        while (!word.isEmpty() && word.back().isDigit())
            word.chop(1);
        return word.size() >= 3 && spelled(word);
    };
    bool variantWordsOnly = true;
    for (auto level = application; level && level != vendor && level->getLevel() > 0; level = level->getParent()) {
        const QString word = foldedName(level->getLevelName());
        if (spells(word))
            return true;
        variantWordsOnly = variantWordsOnly
            && (SeparatorByName::isMadeOfPlatformWords(word) || SeparatorByName::isMadeOfHelperWords(word)
                || std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }));
    }
    return variantWordsOnly && vendor && spells(foldedName(vendor->getLevelName()));
}

// Whether the application's identifier is its product's followed by a
// level of a platform's words alone ("com.vendor.tool.mac" of "Tool"), the
// product's level spelling its name: the product's level stands for the
// application's identifier, and what lies beside the build below it is the
// application's own (its extensions, its helpers), not another product's.
bool isPlatformBuildOfProduct(
    const std::shared_ptr<BundleTreeNode>& application, const std::shared_ptr<BundleTreeNode>& product)
{
    if (!application || application->getParent() != product || product->getLevel() < 3
        || !SeparatorByName::isMadeOfPlatformWords(foldedName(application->getLevelName())))
        return false;
    const QString level = foldedName(product->getLevelName());
    if (level.size() < 4)
        return false;
    const QStringList names = namesOfApplications(application, 4);
    return std::any_of(
        names.cbegin(), names.cend(), [&level](const QString& name) { return name.startsWith(level); });
}

// The node's children without an application of any kind whose level, in
// letters and digits, is the name of one of the node's own applications.
std::vector<std::shared_ptr<BundleTreeNode>> childrenNamedAfterApplication(const std::shared_ptr<BundleTreeNode>& node)
{
    const QStringList names = namesOfApplications(node, 4);
    std::vector<std::shared_ptr<BundleTreeNode>> children;
    if (names.isEmpty())
        return children;
    for (const auto& child : sortedSubTrees(node)) {
        const auto stats = child->currentNodeStatsPlusSubNodes();
        if (!stats || child->hasAppInfosInSubtree() || child->isSystemBundleID() || countOf(stats->skipTrees) > 0
            || child->containsInDomains())
            continue;
        if (names.contains(foldedName(child->getLevelName())))
            children.push_back(child);
    }
    return children;
}

// Below an installed application's own identifier, another channel of it
// that was removed ("<id>.beta" beside the installed release): a level
// that names a release channel, a saved window state or a folder of its
// own in Application Support, and no bundle of any kind. Anything else
// below the identifier (a helper, an extension, a settings window) is the
// installed application's own.
bool isRemovedChannelBelow(const std::shared_ptr<BundleTreeNode>& node)
{
    static const QStringList channels { QStringLiteral("beta"), QStringLiteral("alpha"), QStringLiteral("nightly"),
        QStringLiteral("canary"), QStringLiteral("insiders"), QStringLiteral("preview"), QStringLiteral("dev") };
    if (!channels.contains(node->getLevelName()))
        return false;
    const auto stats = node->currentNodeStatsPlusSubNodes();
    if (!stats || countOf(stats->visibleTrees) > 0 || node->hasAppInfosInSubtree())
        return false;
    return holdsSavedState(node) || holdsOwnSupportFolder(node);
}

// The files of the node's subtree without those of the products left out,
// each node marked as combined.
void addFilesLeavingOut(const std::shared_ptr<BundleTreeNode>& node,
    const std::vector<std::shared_ptr<BundleTreeNode>>& leftOut, DependenciesTreeSeparator::DepFileItems& files,
    const QString& mark)
{
    const bool holdsLeftOut = std::any_of(
        leftOut.begin(), leftOut.end(), [&node](const auto& product) { return node->isHasChildTreeNode(product); });
    node->addDependenciesToSet(files, !holdsLeftOut);
    node->addReportMark(mark, !holdsLeftOut);
    if (!holdsLeftOut)
        return;
    for (const auto& child : sortedSubTrees(node)) {
        if (std::find(leftOut.begin(), leftOut.end(), child) == leftOut.end())
            addFilesLeavingOut(child, leftOut, files, mark);
    }
}

// How many of the node's children hold files to deliver in their subtrees.
int countOfChildrenWithFiles(const std::shared_ptr<BundleTreeNode>& node)
{
    int count = 0;
    for (const auto& child : node->getSubTrees()) {
        if (child->anyDependencyInSubtree([](const auto&) { return true; }))
            ++count;
    }
    return count;
}

// The node's children whose subtrees hold no application the user sees.
std::vector<std::shared_ptr<BundleTreeNode>> childrenWithoutVisibleApplications(
    const std::shared_ptr<BundleTreeNode>& node)
{
    std::vector<std::shared_ptr<BundleTreeNode>> children;
    for (const auto& child : sortedSubTrees(node)) {
        const auto stats = child->currentNodeStatsPlusSubNodes();
        if (!stats || countOf(stats->visibleTrees) == 0)
            children.push_back(child);
    }
    return children;
}

// The paths of every file of the node and of the nodes below it, also
// those that are never delivered (on the skip list, bundles the user does
// not see).
void addPathsOfSubtree(const std::shared_ptr<BundleTreeNode>& node, std::vector<QString>& paths)
{
    for (const auto& file : node->getDependencies())
        paths.push_back(file->getPath());
    for (const auto& child : node->getSubTrees())
        addPathsOfSubtree(child, paths);
}

// The files without the folders that hold files of the products, each of
// them a leftover of its own or skipped (the vendor folder with a folder per
// product in it): removing the files delivered here must not take theirs.
void leaveOutFoldersOfProducts(
    DependenciesTreeSeparator::DepFileItems& files, const std::vector<std::shared_ptr<BundleTreeNode>>& products)
{
    std::vector<QString> paths;
    for (const auto& product : products)
        addPathsOfSubtree(product, paths);
    std::erase_if(files, [&paths](const auto& file) {
        const QString folder = file->getPath();
        return std::any_of(paths.begin(), paths.end(),
            [&folder](const QString& path) { return NSStringParentFolder::isInFolder(path, folder); });
    });
}

} // namespace

void DependenciesTreeSeparator::addAllDependendenciesUsingDelegate()
{
    m_rootTreeElement->recalculateDeepCountStatistics();
    for (const auto& child : m_rootTreeElement->getSubTrees())
        addAllDependenciesFromTree(child, false);
}

void DependenciesTreeSeparator::releaseSettlingNodeSets()
{
    m_rootTreeElement->clearStatsTreesInfo();
}

void DependenciesTreeSeparator::scheduleAppGroupCreation()
{
    const std::weak_ptr<DependenciesTreeSeparator> weakSelf = weak_from_this();
    Platform::DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->createAppGroupsOnMainQueue();
    });
}

void DependenciesTreeSeparator::addAllDependenciesFromTree(
    const std::shared_ptr<BundleTreeNode>& node, bool hideLeftovers)
{
    if (!node)
        return;
    const auto own = node->currentNodeStats();
    const auto subtree = node->currentNodeStatsPlusSubNodes();
    if (!own || !subtree)
        return;

    const std::size_t visible = countOf(subtree->visibleTrees);
    const std::size_t strong = countOf(subtree->strongAppTrees);
    const std::size_t skipped = countOf(subtree->skipTrees);
    const int32_t level = node->getLevel();
    const bool nodeSystem = node->isSystemBundleID() || own->countOfSystemApps > 0 || own->countOfSystemBundleTrees > 0;
    const bool subtreeSystem = subtree->countOfSystemApps > 0 || subtree->countOfSystemBundleTrees > 0;
    const QString kind = visible == 1 ? QStringLiteral("app") : QStringLiteral("remains");

    bool isWhole = !subtree->hasPluginItem && level != 0 && !nodeSystem && !subtreeSystem && !node->isCommonDomain()
        && visible <= 1;
    // The first component of identifiers ("com", "org", "dev") owns nothing:
    // without a visible application of its own, its vendors are settled
    // one by one, never gathered into one leftover.
    if (isWhole && level == 1)
        isWhole = visible == 1 && own->countOfVisibleApps > 0;
    // Nor does a level that many vendors share ("uk.co") with one installed
    // application below: its vendors are settled one by one, so that the
    // installed one's removed products are leftovers of their own.
    if (isWhole && visible == 1 && own->countOfVisibleApps == 0 && SeparatorByName::isLevelOfManyVendors(*node))
        isWhole = false;
    // A vendor whose products are all gone: each product's domain is a
    // leftover of its own, the vendor's own files (its vendor folder) are
    // the vendor's.
    // A vendor with an application on the skip list is not such a vendor:
    // like any subtree with a skipped application it is nobody's leftover.
    const bool isVendorOfProducts
        = isWhole && level == 2 && visible == 0 && skipped == 0 && countOfChildrenWithFiles(node) >= 2;
    if (isVendorOfProducts)
        isWhole = false;

    if (isWhole) {
        // A saved window state is an application's as much as a container
        // is: such a leftover shows below a vendor with installed products.
        if (visible == 0 && !(skipped == 0 && (strong > 0 || !hideLeftovers || holdsSavedState(node))))
            return;
        // Below a vendor with one installed product, another product that
        // was removed (a container or a saved window state of its own) is a
        // leftover of its own, never the installed product's.
        // Below a product's level whose platform's build is installed, none
        // is: the product's level is the build's identifier.
        std::vector<std::shared_ptr<BundleTreeNode>> otherProducts;
        if (visible == 1 && own->countOfVisibleApps == 0
            && !isPlatformBuildOfProduct(singleTree(subtree->visibleTrees), node)) {
            for (const auto& child : sortedSubTrees(node)) {
                if (isRemovedProduct(child))
                    otherProducts.push_back(child);
            }
        }
        std::shared_ptr<BundleTreeNode> target = node;
        if (visible == 1)
            target = singleTree(subtree->visibleTrees);
        else if (strong == 1)
            target = singleTree(subtree->strongAppTrees);
        if (!target)
            target = node;
        // Where the installed application's identifier spells none of its
        // names, another product's traces beside it may be its own as much
        // as a removed product's: they are nobody's while it is installed.
        const bool withholdOtherProducts
            = !otherProducts.empty() && target != node && !identifierSpellsItsName(target, node);
        // And below the installed application's identifier, another channel
        // of it that was removed is a leftover of its own too.
        const auto targetStats = target->currentNodeStats();
        std::vector<std::shared_ptr<BundleTreeNode>> removedChannels;
        if (visible == 1 && targetStats && targetStats->countOfVisibleApps > 0) {
            for (const auto& child : sortedSubTrees(target)) {
                if (isRemovedChannelBelow(child)) {
                    otherProducts.push_back(child);
                    removedChannels.push_back(child);
                }
            }
        }
        if (const auto destination = target->destinationTree())
            target = destination;

        DepFileItems files;
        addFilesLeavingOut(
            node, otherProducts, files, QStringLiteral("combined %1 %2").arg(kind, target->getFullName()));
        if (!otherProducts.empty())
            leaveOutFoldersOfProducts(files, otherProducts);
        deliver(removeDoubleContentFromDependenciesSet(files), target->buildDomainIdentifier());
        for (const auto& product : otherProducts) {
            if (withholdOtherProducts && std::find(removedChannels.begin(), removedChannels.end(), product)
                    == removedChannels.end()) {
                product->addReportMark(QStringLiteral("withheld beside %1").arg(target->getFullName()));
                continue;
            }
            addAllDependenciesFromTree(product, false);
        }
        return;
    }

    if (own->countOfAllTypeApps() == 0) {
        const std::shared_ptr<BundleGroupTree> groups = bundleGroupTree();
        const std::shared_ptr<AppsGroupInfo> group = groups ? node->getRepresentedGroupInTree(groups) : nullptr;
        if (group) {
            node->addReportMark(QStringLiteral("combined group %1").arg(group->uniqueIdentifier()));
            if (const auto info = groups->groupTreeInfoForGroupId(group->uniqueIdentifier())) {
                DepFileItems files;
                node->addDependenciesToSet(files, false);
                // The group holds its members; a product below without a
                // visible application is a leftover of its own, or nobody's.
                leaveOutFoldersOfProducts(files, childrenWithoutVisibleApplications(node));
                for (const auto& file : sortedByPath(files))
                    info->addExtraDependency(file);
            }
        }
    }

    // Below an installed application's identifier that other installed
    // applications lie below too (a vendor's identifier a bundle carries),
    // a domain without applications whose level is the application's name
    // is its own ("com.vendor.toolname" of "Tool Name" of "com.vendor").
    std::vector<std::shared_ptr<BundleTreeNode>> namedAfterApplication;
    if (!nodeSystem && own->countOfVisibleApps > 0 && visible > 1)
        namedAfterApplication = childrenNamedAfterApplication(node);
    if (!nodeSystem
        && (own->countOfVisibleApps > 0 || (own->countOfSkipApps == 0 && node->isStrongAppReference())
            || (isVendorOfProducts && !hideLeftovers))) {
        const std::shared_ptr<DomainIdentifier> domain = node->buildDomainIdentifier();
        node->addReportMark(QStringLiteral("single %1 %2").arg(kind, domain ? domain->uniqueIdentifier() : QString()));
        DepFileItems files;
        node->addDependenciesToSet(files, false);
        for (const auto& child : namedAfterApplication) {
            child->addDependenciesToSet(files, true);
            child->addReportMark(QStringLiteral("combined app %1").arg(node->getFullName()), true);
        }
        if (isVendorOfProducts)
            leaveOutFoldersOfProducts(files, sortedSubTrees(node));
        deliver(removeDoubleContentFromDependenciesSet(files), domain);
    }

    if (isVendorOfProducts) {
        for (const auto& child : sortedSubTrees(node))
            addAllDependenciesFromTree(child, hideLeftovers);
        return;
    }
    if (strong > 0 || visible > 0 || node->isCommonDomain() || level == 1) {
        const bool hideForChildren = !node->isCommonDomain() && (hideLeftovers || level > 1);
        for (const auto& child : node->getSubTrees()) {
            if (std::find(namedAfterApplication.begin(), namedAfterApplication.end(), child)
                == namedAfterApplication.end())
                addAllDependenciesFromTree(child, hideForChildren);
        }
    }
}

void DependenciesTreeSeparator::deliver(
    const DepFileItems& set, const std::shared_ptr<DomainIdentifier>& forDomainIdentifier)
{
    if (const auto receiver = delegate())
        receiver->foundDependendencies(set, forDomainIdentifier, isSkipDomainIdentifier(forDomainIdentifier));
}

DependenciesTreeSeparator::DepFileItems DependenciesTreeSeparator::removeDoubleContentFromDependenciesSet(
    const DepFileItems& set)
{
    if (set.size() < 2)
        return set;
    // Each path is taken once, not at every comparison.
    using WithPath = std::pair<QString, std::shared_ptr<DepFileItem>>;
    std::vector<std::shared_ptr<DepFileItem>> bundles;
    std::vector<WithPath> folders;
    std::vector<WithPath> others;
    for (const auto& file : set) {
        if (!file)
            continue;
        if (file->isBundleDepItem())
            bundles.push_back(file);
        else if (file->getFileItem() && file->getFileItem()->isDir())
            folders.emplace_back(file->getPath(), file);
        else
            others.emplace_back(file->getPath(), file);
    }

    if (folders.size() >= 2) {
        std::stable_sort(folders.begin(), folders.end(),
            [](const WithPath& left, const WithPath& right) { return left.first.size() < right.first.size(); });
        std::vector<WithPath> outermost;
        for (auto& folder : folders) {
            const bool inside = std::any_of(outermost.begin(), outermost.end(), [&folder](const WithPath& outer) {
                return NSStringParentFolder::isInFolder(folder.first, outer.first);
            });
            if (!inside)
                outermost.push_back(std::move(folder));
        }
        folders = std::move(outermost);
    }

    DepFileItems result;
    for (const auto& folder : folders)
        result.insert(folder.second);
    for (const auto& [path, file] : others) {
        const bool inside = std::any_of(folders.begin(), folders.end(),
            [&path = path](const WithPath& folder) { return NSStringParentFolder::isInFolder(path, folder.first); });
        if (!inside)
            result.insert(file);
    }
    result.insert(bundles.begin(), bundles.end());
    return result;
}

void DependenciesTreeSeparator::tryReseparateUnusedItems()
{
    DepFileItems previous;
    {
        std::lock_guard lock(m_lock);
        previous = std::exchange(m_arrFullyNotProcessedItems, {});
    }
    for (const auto& file : sortedByPath(previous))
        addDepItem(file);
}

void DependenciesTreeSeparator::clearDependensiesInTree(const std::shared_ptr<BundleTreeNode>& node)
{
    if (!node)
        return;
    for (const auto& child : node->getSubTrees())
        clearDependensiesInTree(child);
    node->prepareForReseparate();
}

void DependenciesTreeSeparator::createAppGroupsOnMainQueue()
{
    AppReport::shared().updateStatus(QStringLiteral("Start create app groups..."));
    {
        std::lock_guard lock(m_lock);
        m_createdGroups.clear();
    }
    const std::shared_ptr<BundleGroupTree> groups = bundleGroupTree();
    const std::shared_ptr<AppItemListsOwner> owner = AppItemListsOwner::GetInstance();
    const auto applications = owner ? std::dynamic_pointer_cast<AppsList>(owner->getList()) : nullptr;
    if (groups && applications) {
        const QString executables = AppDependencyGroupName::GetNameByType(0);
        groups->iterateOverRecordsWithBlock([&](const std::shared_ptr<AppsGroupInfo>& info) {
            const AppsList::Entry groupItem = applications->addGroupWithInfo(info);
            if (!groupItem)
                return;
            std::vector<std::shared_ptr<BaseAppItem>> remembered;
            for (const auto& separated : info->separatedBundles()) {
                const auto app
                    = std::dynamic_pointer_cast<BaseAppItem>(owner->appByIdentifier(separated->domainIdentifier()));
                if (!app)
                    continue;
                const auto item = AppDependencyItemGenerator::GetInstance().getCachedItemByDepItem(separated->bundle());
                if (const auto list = app->getDependencies(); list && item)
                    list->removeItem(item, executables);
                if (std::find(remembered.begin(), remembered.end(), app) == remembered.end())
                    remembered.push_back(app);
            }
            // An application whose bundles all went to the group now lives
            // there as a member; its own entry would list its files twice.
            for (const auto& app : remembered) {
                if (!app->hasAppInfoDependency())
                    owner->removeFromModelAppItem(app);
            }
            if (const auto container = groupItem->dependenciesContainer()) {
                for (const auto& extra : info->extraDependencies())
                    container->addFileItem(extra);
            }
            const auto groupApp = std::dynamic_pointer_cast<BaseAppItem>(groupItem);
            if (groupApp && groupApp->hasAppInfoDependency()) {
                std::lock_guard lock(m_lock);
                m_createdGroups.push_back(info);
            } else {
                applications->removeFromModelAppItem(groupItem);
            }
        });
    }
    AppReport::shared().updateStatus(QStringLiteral("End create app groups..."));
    DuplicateRemainsFilter::removeDuplicates();
}
