// The settling of the domain tree between the file search and the delivery.

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleGroupTree.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Platform/Dispatch/DispatchQueue.h"

// Hands the files of a domain inside exactly one other application to that application's node,
// unless visible applications live in or below it, and makes a domain inside two or more a system
// one. The entry call starts with an empty name stack; the recursion then follows the parent
// domains through the searcher and either transfers files or goes on to the children. An
// application entry leaves the model before its bundle changes group. The group lookup is a
// separate walk over the same kind of tree.
void BundleTreeNode::addDepFileItemsToMainBundleTreeWithSearcher(const Searcher& searcher, bool deep)
{
    QSet<QString> domainStack;
    settleWithSearcher(searcher, deep, domainStack);
}

void BundleTreeNode::settleWithSearcher(const Searcher& searcher, bool deep, QSet<QString>& domainStack)
{
    if (!searcher)
        return;
    const std::optional<ParentDomains> parents = containsInDomains();
    const qsizetype parentCount = parents ? parents->size() : 0;
    bool descend = deep;
    if (parentCount == 1 && (hasVisibleApps() || hasVisibleAppsInSubNodes())) {
        // A copy inside another application, or a name in its Info.plist,
        // never makes an application installed on its own part of that one.
        addReportMark(QStringLiteral("stays: an application of its own"));
    } else if (parentCount == 1) {
        // A broken or looping chain gives no target: the node keeps its files, and its children
        // may still be settled one by one. With a target the transfer is deep even when deep is
        // false, so the children need no visit of their own.
        if (const std::shared_ptr<BundleTreeNode> main = findMainBundleTreeUsingSearcher(searcher)) {
            transferDepFilesToBundleTree(main, true);
            descend = false;
        }
    } else if (parentCount >= 2) {
        setIsSystemBundleID(true);
        addReportMark(QStringLiteral("made system because contains in 2+ apps"));
    }
    if (descend) {
        for (const auto& child : getSubTrees()) {
            const QString& name = child->getFullName();
            // The stack holds the names on the path down to here, so a name met again below itself
            // is not entered. Empty names are not tracked, so a node without a name is entered
            // every time.
            if (domainStack.contains(name))
                continue;
            if (!name.isEmpty())
                domainStack.insert(name);
            child->settleWithSearcher(searcher, deep, domainStack);
        }
    }
    // Undoes the insert made before the call, so that a sibling branch may meet the same name. For
    // the starting node, which was not inserted, it removes nothing.
    domainStack.remove(getFullName());
}

std::shared_ptr<DomainIdentifier> BundleTreeNode::getMainBundleIdThatContainsThis() const
{
    const std::optional<ParentDomains> parents = containsInDomains();
    if (!parents || parents->size() != 1)
        return nullptr;
    return parents->cbegin().value();
}

// With A inside B, B inside C and C inside none, the call on A asks B, B asks C, and C answers
// itself.
std::shared_ptr<BundleTreeNode> BundleTreeNode::findMainBundleTreeUsingSearcher(const Searcher& searcher)
{
    const std::shared_ptr<DomainIdentifier> parent = getMainBundleIdThatContainsThis();
    if (!parent)
        return shared_from_this();
    // Back at a node the chain already passed: a cycle moves nothing.
    if (searchMainBundleIdRecursionFix())
        return nullptr;
    // Marks the nodes of the running chain only. With A inside B and B inside A, the second visit
    // to A answers none, B passes that on, and both flags are cleared for the next search.
    setSearchMainBundleIdRecursionFix(true);
    std::shared_ptr<BundleTreeNode> answer;
    if (searcher) {
        if (const std::shared_ptr<BundleTreeNode> parentNode = searcher(parent))
            answer = parentNode->findMainBundleTreeUsingSearcher(searcher);
    }
    setSearchMainBundleIdRecursionFix(false);
    return answer;
}

void BundleTreeNode::transferDepFilesToBundleTree(const std::shared_ptr<BundleTreeNode>& target, bool deep)
{
    // Also ends the descent at a target that lies below the starting node: the target and its
    // children keep their files.
    if (!target || target.get() == this)
        return;
    setDestinationTree(target);
    addReportMark(QStringLiteral("move to %1").arg(target->getFullName()));
    // The loop runs over a copy, so files can leave this node meanwhile.
    for (const std::shared_ptr<DepFileItem>& file : getDependencies()) {
        const auto bundle = std::dynamic_pointer_cast<BundleDepFileItem>(file);
        if (bundle && BundleDepFileItem::IsAppInfoDepGroup(bundle->getGroupType())) {
            // The application is no application of its own any more: its
            // entry leaves the lists, and its bundle becomes a support file
            // of the application that holds its domain.
            syncRemoveFromModelAppDepItem(AppDependencyItemGenerator::GetInstance().getCachedItemByDepItem(bundle));
            removeDepFileItem(bundle);
            // A bundle inside another application only leaves this node. Any other changes its
            // group type before it is attached, so that the target receives a support file and not
            // an application.
            if (!bundle->isInOtherApp()) {
                bundle->clearSeparatorTypeAndChangeGroupType(APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
                bundle->addToBundleTreeNode(target, SEPARATOR_TYPE_DIRECT, PlacingRule::Settling);
            }
            continue;
        }
        file->addToBundleTreeNode(target, SEPARATOR_TYPE_DIRECT, PlacingRule::Settling);
    }
    if (deep) {
        for (const auto& child : getSubTrees())
            child->transferDepFilesToBundleTree(target, deep);
    }
}

std::shared_ptr<AppsGroupInfo> BundleTreeNode::getRepresentedGroupInTree(
    const std::shared_ptr<BundleGroupTree>& groupTree) const
{
    if (!groupTree)
        return nullptr;
    const bool removePermanently = NSUserDefaultsSettings::removeFilesPermanently();
    std::shared_ptr<AppsGroupInfo> found;
    for (const auto& child : getSubTrees()) {
        for (const auto& app : child->getAppInfos()) {
            if (!removePermanently && PathsGenerator::GetInstance().pathInTrash(app->getBundlePath()))
                continue;
            const auto separated = SeparatedBundleItem::initWithBundle(app, child->buildDomainIdentifier());
            const std::shared_ptr<AppsGroupInfo> group = groupTree->groupTreeInfoForBundleItem(separated);
            // With groups G, G and H the walk ends at H with none; an application without a group
            // ends it too.
            if (!group || (found && group != found))
                return nullptr;
            found = group;
        }
        // The recursion answers none for "no applications" as well as for differing groups.
        // Without this test, a child with nothing below it would discard a group already found.
        if (child->hasVisibleAppsInSubNodes()) {
            const std::shared_ptr<AppsGroupInfo> group = child->getRepresentedGroupInTree(groupTree);
            if (!group || (found && group != found))
                return nullptr;
            found = group;
        }
    }
    return found;
}

void BundleTreeNode::syncRemoveFromModelAppDepItem(const std::shared_ptr<AppDependencyItem>& item)
{
    if (!item)
        return;
    // Waiting for the main queue on the main thread would deadlock, so the removal runs directly
    // there.
    if (Platform::DispatchQueue::isMainThread()) {
        item->removeFromModel();
        return;
    }
    Platform::DispatchQueue::main()->sync([item] { item->removeFromModel(); });
}
