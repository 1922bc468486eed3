/*
 * Owns the program-wide separator and gives it its state, and turns what happens in the domain
 * tree into relations that later decide which application a file belongs to. The shared separator
 * is made once under one lock and then published under a second, so that callers who must not wait
 * can reach it. A separator has to be set up, given its queue and skip lists, and prepared before
 * the file search starts. When the tree reports a new level or a new bundle, the event goes on to
 * the separators by domain and by name, and a bundle can add further domains from its Info.plist.
 * Readers get copies or shared pointers taken under the object's lock.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/BundleFilePathPrefixTree.h"
#include "Model/AppDependenciesSearch/DepSourceSupport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ScanningDirectoryNameListener.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleGroupTree.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByDomain.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/ScanDisposal.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/RuleFoldersReadAhead.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>

namespace {

// Held while the shared separator is made, which waits for the knowledge
// base's first read.
std::mutex g_instanceLock;
std::shared_ptr<DependenciesTreeSeparator> g_instance;
// The shared separator once it is made, for those that must not wait for
// one being made, and the scanning pane every shared separator tells; its
// lock is never held while a separator is made.
std::mutex g_madeLock;
std::shared_ptr<DependenciesTreeSeparator> g_made;
// Held weakly, so whoever owns the pane must keep it alive. Once it is gone, lock() gives null and
// the next separator made starts without a listener.
std::weak_ptr<ScanningDirectoryNameListener> g_scanningPane;

// The callers hold g_instanceLock, so g_instance and g_made change in step. Locks are taken in the
// order g_instanceLock, g_madeLock, then the separator's own m_lock; taking them the other way
// round elsewhere could deadlock. Null withdraws the published separator but leaves g_scanningPane
// remembered for the next one.
void publishMade(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    std::lock_guard lock(g_madeLock);
    g_made = separator;
    if (separator)
        separator->setScanningDirectoryNameListener(g_scanningPane.lock());
}

} // namespace

// init() runs with g_instanceLock held, so a second thread asking meanwhile waits and then gets
// the same object. The mutex is not recursive: nothing that init() calls on this thread may ask
// for the shared separator again.
std::shared_ptr<DependenciesTreeSeparator> DependenciesTreeSeparator::GetInstance()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) {
        g_instance = init();
        publishMade(g_instance);
    }
    return g_instance;
}

// The pointer is copied under g_madeLock and the mark is set after the lock is released. The copy
// keeps the separator alive even if another thread replaces it in between.
void DependenciesTreeSeparator::markSharedInstanceAsCannotBeUsed()
{
    // One being made is not usable before its scan anyway.
    std::shared_ptr<DependenciesTreeSeparator> made;
    {
        std::lock_guard lock(g_madeLock);
        made = g_made;
    }
    if (made)
        made->markAsCannotBeUsed();
}

// Remembering the listener and telling the published separator happen under one lock. A separator
// published just before is told here, and one published just after reads the remembered listener
// in publishMade(), so neither is missed. A null listener clears both.
void DependenciesTreeSeparator::setSharedScanningDirectoryNameListener(
    const std::shared_ptr<ScanningDirectoryNameListener>& listener)
{
    std::lock_guard lock(g_madeLock);
    g_scanningPane = listener;
    if (g_made)
        g_made->setScanningDirectoryNameListener(listener);
}

namespace {

// Puts a fresh separator in the shared one's place (with the shared
// scanning pane) and renews the file search's support, which holds the old
// one too; answers the old one.
std::shared_ptr<DependenciesTreeSeparator> replaceInstance()
{
    std::shared_ptr<DependenciesTreeSeparator> old;
    {
        // Moving out leaves g_instance null, which is what makes the next GetInstance() build a
        // new separator. The lock has to be released before that call, because GetInstance() takes
        // it again.
        std::lock_guard lock(g_instanceLock);
        old = std::move(g_instance);
        publishMade(nullptr);
    }
    DepSourceSupport::RecreateInstance();
    // Another thread may have asked first since the block above ended; then this call just returns
    // the separator already made, and there is still only one.
    DependenciesTreeSeparator::GetInstance();
    return old;
}

} // namespace

void DependenciesTreeSeparator::forgetSharedInstanceForTesting()
{
    // Declared outside the locked block, so this reference is dropped when the function returns,
    // with neither lock held. If it is the last one, the old separator is destroyed on the calling
    // thread instead of a disposal queue.
    std::shared_ptr<DependenciesTreeSeparator> old;
    {
        std::lock_guard lock(g_instanceLock);
        old = std::move(g_instance);
        publishMade(nullptr);
    }
    {
        std::lock_guard lock(g_madeLock);
        g_scanningPane.reset();
    }
    DepSourceSupport::RecreateInstance();
}

void DependenciesTreeSeparator::RecreateInstance()
{
    // The old separator goes with the last holder; a report being written
    // from it keeps it alive until done. Taking apart the last scan's tree
    // and files costs as much as a good part of a scan, so it happens on a
    // queue of its own, and the search rules wait for it. Nothing of the
    // new scan reaches the old objects.
    // Never destroyed, like the process-wide queues: the process may exit
    // while a tree is still being taken apart.
    static const auto* disposal = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.separator.disposal")));
    RecreateInstanceTakingOldApartOn(*disposal);
}

void DependenciesTreeSeparator::RecreateInstanceTakingOldApartOn(const std::shared_ptr<Platform::DispatchQueue>& queue)
{
    // Once the fresh one is in place, so that whoever asks for the shared
    // separator meanwhile meets the fresh one, not a gap.
    ScanDisposal::dispose(queue, replaceInstance());
}

// The object must belong to a shared_ptr before setUp() runs, because setUp() calls
// shared_from_this(); that is why this work is not in the constructor. The constructor is
// protected, so make_shared could not reach it and plain new is used.
std::shared_ptr<DependenciesTreeSeparator> DependenciesTreeSeparator::init(std::shared_ptr<KnowledgeBase> knowledgeBase)
{
    std::shared_ptr<DependenciesTreeSeparator> separator(new DependenciesTreeSeparator());
    separator->setUp(knowledgeBase ? std::move(knowledgeBase) : KnowledgeBase::sharedInstance());
    return separator;
}

DependenciesTreeSeparator::DependenciesTreeSeparator() = default;

DependenciesTreeSeparator::~DependenciesTreeSeparator() = default;

// The order matters. The root node comes first because both separators are built on it, and the
// knowledge base is prepared before its separators() are asked for. The remove-permanently setting
// is read once here, so changing it later does not affect this separator.
void DependenciesTreeSeparator::setUp(std::shared_ptr<KnowledgeBase> knowledgeBase)
{
    m_knowledgeBase = std::move(knowledgeBase);
    m_cachedRemoveFilesPermanently = NSUserDefaultsSettings::removeFilesPermanently();
    m_rootTreeElement = RootTreeNode::initWithParent(nullptr, shared_from_this());
    m_knowledgeBase->prepareForUse();
    m_pSeparatorByDomain = SeparatorByDomain::initWithRootTreeNode(m_rootTreeElement);
    m_pSeparatorByName = SeparatorByName::initWithRootTreeNode(m_rootTreeElement, m_knowledgeBase->separators());
    m_pSeparatorByName->doInitContent();
}

// The predicate accepts every rule. The reading is started before m_lock is taken, so readers of
// the other guarded state do not wait for it. Without a knowledge base, null is stored.
void DependenciesTreeSeparator::readRuleFoldersAhead()
{
    std::unique_ptr<RuleFoldersReadAhead> ahead
        = m_knowledgeBase ? m_knowledgeBase->readRuleFoldersAhead([](const SearchRule&) { return true; }) : nullptr;
    std::lock_guard lock(m_lock);
    m_ruleFoldersReadAhead = std::move(ahead);
}

// Ownership passes to the caller. The member is null afterwards, so a second call without a new
// read-ahead answers null.
std::unique_ptr<RuleFoldersReadAhead> DependenciesTreeSeparator::takeRuleFoldersReadAhead()
{
    std::lock_guard lock(m_lock);
    return std::move(m_ruleFoldersReadAhead);
}

// Null when no delegate was set or when its owner has let it go, so callers must check. The
// returned pointer keeps it alive while they use it.
std::shared_ptr<DependenciesTreeSeparatorDelegate> DependenciesTreeSeparator::delegate() const
{
    std::lock_guard lock(m_lock);
    return m_pDelegate.lock();
}

// Must not be called with m_lock held: getWorkingQueue() takes it, and a block run at once may
// take it too. A posted block carries a strong reference to the separator, which is why callers
// may capture a bare this.
void DependenciesTreeSeparator::performOnWorkingQueue(std::function<void()> block)
{
    std::shared_ptr<Platform::DispatchQueue> queue = getWorkingQueue();
    if (!queue || Platform::DispatchQueue::current() == queue) {
        block();
        return;
    }
    queue->async([self = shared_from_this(), block = std::move(block)] { block(); });
}

// Set-up.

void DependenciesTreeSeparator::setWorkingQueue(const std::shared_ptr<Platform::DispatchQueue>& queue)
{
    std::lock_guard lock(m_lock);
    m_pWorkQueue = queue;
}

std::shared_ptr<Platform::DispatchQueue> DependenciesTreeSeparator::getWorkingQueue() const
{
    std::lock_guard lock(m_lock);
    return m_pWorkQueue;
}

// The tree is made before the lock is taken and then replaces the previous one, so a scan starts
// with no groups from an earlier run. A reader that already took the old tree keeps its own
// reference.
void DependenciesTreeSeparator::prepareForScan()
{
    auto groups = BundleGroupTree::init();
    std::lock_guard lock(m_lock);
    m_bundleGroupTree = std::move(groups);
}

// Replaces both skip lists instead of adding to them. They are built outside the lock and swapped
// in together, so no reader sees a new path tree while the old identifiers are still being
// exchanged. The hash serves as a set; its values carry no meaning.
void DependenciesTreeSeparator::changeSkipUniqueIdentifiers(const QStringList& uniqueIdentifiers)
{
    std::shared_ptr<BundleFilePathPrefixTree> tree = SkipListManager::shared()->buildSkipTree();
    QHash<QString, bool> identifiers;
    for (const QString& identifier : uniqueIdentifiers)
        identifiers.insert(identifier, true);
    std::lock_guard lock(m_lock);
    m_skipTree = std::move(tree);
    m_skipUniqueIdentifiers = std::move(identifiers);
}

// Queries.

bool DependenciesTreeSeparator::isCanBeUsed() const
{
    std::lock_guard lock(m_lock);
    return m_isCanBeUsed;
}

void DependenciesTreeSeparator::markAsCannotBeUsed()
{
    std::lock_guard lock(m_lock);
    m_isCanBeUsed = false;
}

// The order is that of the hash's values, which is unspecified; sort the copy where order matters.
std::vector<std::shared_ptr<SeparatedBundleItem>> DependenciesTreeSeparator::allSeparatedBundles() const
{
    std::lock_guard lock(m_lock);
    return { m_arrAllAddedApps.cbegin(), m_arrAllAddedApps.cend() };
}

// Only a null path is turned away early; an empty one that is not null is looked up like any
// other. The match is on the exact string, so another spelling of the same location is not found.
bool DependenciesTreeSeparator::isUserSelectedPath(const QString& path) const
{
    if (path.isNull())
        return false;
    std::lock_guard lock(m_lock);
    return m_arrUserSelectedApps.contains(path);
}

bool DependenciesTreeSeparator::isNewUserSelectedPath(const QString& path) const
{
    if (path.isNull())
        return false;
    std::lock_guard lock(m_lock);
    return m_arrNewUserSelectedApps.contains(path);
}

// The removal may happen after this returns when the caller is on another queue, so
// isUserSelectedPath() can still answer true for a while.
void DependenciesTreeSeparator::dropUserSelectedApp(const QString& path)
{
    if (path.isNull())
        return;
    performOnWorkingQueue([this, path] {
        std::lock_guard lock(m_lock);
        m_arrUserSelectedApps.remove(path);
    });
}

// Works on its own reference to the tree, so the lock is not held during the lookup. With no tree
// set yet, or an empty one, nothing is skipped.
bool DependenciesTreeSeparator::isSkipPath(const QString& path) const
{
    const std::shared_ptr<BundleFilePathPrefixTree> tree = skipTree();
    return tree && !tree->isEmpty() && tree->hasTerminatorPrefixForPath(path);
}

// A missing domain, or one without an identifier, counts as skipped. Other domains are skipped
// only on an exact match, so listing a vendor's identifier does not by itself cover the domains
// below it.
bool DependenciesTreeSeparator::isSkipDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain) const
{
    const QString uniqueIdentifier = domain ? domain->uniqueIdentifier() : QString();
    if (uniqueIdentifier.isEmpty())
        return true;
    std::lock_guard lock(m_lock);
    return m_skipUniqueIdentifiers.contains(uniqueIdentifier);
}

// Needs a separator made by init(), since both separators are used unchecked. Identifiers from the
// Library's folders go first so that their domains are in the tree when the separators prepare;
// the two tying steps come last, when those domains can be tied as well.
void DependenciesTreeSeparator::prepareForStartFindAllDependenciesFiles()
{
    addIdentifiersOfLibraryFolders();
    m_pSeparatorByDomain->prepareForStartFindAllDependenciesFiles();
    m_pSeparatorByName->prepareForStartFindAllDependenciesFiles();
    tieFrameworkBuildsToTheirApplications();
    tieOtherDomainsToInstalledProducts();
}

std::shared_ptr<ScanningDirectoryNameListener> DependenciesTreeSeparator::scanningDirectoryNameListener() const
{
    std::lock_guard lock(m_lock);
    return m_scanningDirectoryNameListener.lock();
}

void DependenciesTreeSeparator::setScanningDirectoryNameListener(
    const std::shared_ptr<ScanningDirectoryNameListener>& listener)
{
    std::lock_guard lock(m_lock);
    m_scanningDirectoryNameListener = listener;
}

std::shared_ptr<BundleFilePathPrefixTree> DependenciesTreeSeparator::skipTree() const
{
    std::lock_guard lock(m_lock);
    return m_skipTree;
}

QStringList DependenciesTreeSeparator::skipUniqueIdentifiers() const
{
    std::lock_guard lock(m_lock);
    return m_skipUniqueIdentifiers.keys();
}

std::vector<std::pair<QString, int32_t>> DependenciesTreeSeparator::brokenAliasesPathes() const
{
    std::lock_guard lock(m_lock);
    return m_brokenAliasesPathes;
}

std::shared_ptr<BundleGroupTree> DependenciesTreeSeparator::bundleGroupTree() const
{
    std::lock_guard lock(m_lock);
    return m_bundleGroupTree;
}

std::vector<std::shared_ptr<AppsGroupInfo>> DependenciesTreeSeparator::createdGroups() const
{
    std::lock_guard lock(m_lock);
    return m_createdGroups;
}

DependenciesTreeSeparator::DepFileItems DependenciesTreeSeparator::systemItems() const
{
    std::lock_guard lock(m_lock);
    return m_arrSystemItems;
}

DependenciesTreeSeparator::DepFileItems DependenciesTreeSeparator::fullyNotProcessedItems() const
{
    std::lock_guard lock(m_lock);
    return m_arrFullyNotProcessedItems;
}

DependenciesTreeSeparator::PartlyNotProcessed DependenciesTreeSeparator::partlyNotProcessedItems() const
{
    // Two parent items of one path (copies given to several domains) share
    // its entry.
    PartlyNotProcessed byPath;
    std::lock_guard lock(m_lock);
    // The sets are merged per path: if two parents at one path hold {a, b} and {b, c}, the entry
    // becomes {a, b, c}. Files are told apart by pointer, so two items for the same file both
    // stay.
    for (const auto& [parent, files] : m_arrPartlyNotProcessedItems)
        byPath[parent->getPath()].insert(files.cbegin(), files.cend());
    return byPath;
}

// Domains, aliases and kept trees.

std::shared_ptr<BundleTreeNode> DependenciesTreeSeparator::getTreeWithDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain, bool createIfNotExist) const
{
    // The root is missing in a separator that was constructed without init(). Although the method
    // is const, it can grow the tree when createIfNotExist is true.
    if (!domain || !m_rootTreeElement)
        return nullptr;
    return BundleTreeNode::GetTreeWithDomainIdentifier(domain, m_rootTreeElement, createIfNotExist);
}

std::shared_ptr<BundleTreeNode> DependenciesTreeSeparator::createDomainWithIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain)
{
    return getTreeWithDomainIdentifier(domain, true);
}

std::shared_ptr<BundleTreeNode> DependenciesTreeSeparator::getTreeForDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain) const
{
    return getTreeWithDomainIdentifier(domain, false);
}

// True means the path was accepted, not that it was new: repeating a pair also answers true. The
// type is part of the comparison, so one path reported with types 1 and 2 is kept twice.
bool DependenciesTreeSeparator::addAliasPath(const QString& path, int32_t type)
{
    if (path.isNull())
        return false;
    std::lock_guard lock(m_lock);
    const std::pair<QString, int32_t> alias { path, type };
    if (std::find(m_brokenAliasesPathes.begin(), m_brokenAliasesPathes.end(), alias) == m_brokenAliasesPathes.end())
        m_brokenAliasesPathes.push_back(alias);
    return true;
}

void DependenciesTreeSeparator::enumerateAliasesWithBlock(const AliasBlock& block) const
{
    if (!block)
        return;
    // Walks a copy, so the block runs without the lock and may call addAliasPath() itself; aliases
    // added that way are not visited in this pass.
    for (const auto& [path, type] : brokenAliasesPathes())
        block(path, type);
}

void DependenciesTreeSeparator::saveFileItemsTree(const std::shared_ptr<FileItem>& root)
{
    if (!root)
        return;
    std::lock_guard lock(m_lock);
    m_arrSavedFileItems.push_back(root);
}

// Tree events.

void DependenciesTreeSeparator::onAddedSubBundleTree(const std::shared_ptr<BundleTreeNode>& node)
{
    if (!node)
        return;
    // Relaxed order makes the increment atomic but orders no other memory, so seeing a new count
    // on another thread does not prove that the new level is visible there.
    m_addedTreeLevels.fetch_add(1, std::memory_order_relaxed);
    if (m_pSeparatorByDomain)
        m_pSeparatorByDomain->registedBundleNode(node);
    if (m_pSeparatorByName)
        m_pSeparatorByName->registerRelationWithBundleTree(node);
}

// The application's information is processed even when the bundle was given no place in the tree;
// names and further identifiers need a node to be tied to, so they are skipped then.
void DependenciesTreeSeparator::onAddedBundleDepItem(
    const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree)
{
    if (!bundle)
        return;
    processAppInfo(bundle, addedToTree);
    if (!addedToTree)
        return;
    if (m_pSeparatorByName) {
        // Files are named after the executable, the name the application
        // shows or the bundle's own name.
        QStringList names { bundle->getBinaryName(), bundle->getDisplayName(), bundle->getBundleNameFromBundle(),
            QFileInfo(bundle->getBundlePath()).completeBaseName() };
        // An empty name would tie unrelated files to this application. Comparing with a null
        // QString also removes empty strings, as Qt treats the two as equal. The file name's
        // complete base loses only the last suffix: "Tool 2.1.app" gives "Tool 2.1".
        names.removeAll(QString());
        names.removeDuplicates();
        for (const QString& name : names)
            m_pSeparatorByName->registerRelationBetweenBundleTree(addedToTree, name);
    }
    addOtherIdentifiersOfBundle(bundle, addedToTree);
}

// A bundle inside another application is left out, as is one without Info.plist data. The domain
// is created before its position is checked, so it stays in the tree even when no parent is added
// to it.
void DependenciesTreeSeparator::addOtherIdentifiersOfBundle(
    const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree)
{
    if (!bundle || !addedToTree || !bundle->getBundleInfo() || bundle->isInOtherApp())
        return;
    const std::shared_ptr<DomainIdentifier> own = addedToTree->buildDomainIdentifier();
    for (const QString& identifier : otherIdentifiersOfBundleInfo(*bundle->getBundleInfo())) {
        const std::shared_ptr<BundleTreeNode> node
            = createDomainWithIdentifier(DomainBundleIdentifier::initWithBundleId(identifier));
        // A domain above or below the application's is its own already.
        if (!node || node == addedToTree || node->isHasChildTreeNode(addedToTree.get())
            || addedToTree->isHasChildTreeNode(node.get()))
            continue;
        node->addParentDomainIdentifier(own,
            QStringLiteral("named in the Info.plist of id=%1 path=%2")
                .arg(own ? own->uniqueIdentifier() : QString(), bundle->getBundlePath()));
    }
}

// Two dots are the least accepted: "com.vendor.helper" passes, while "com.vendor" and "Web site
// URL" do not. Missing keys or values of another type convert to empty containers, so such a plist
// yields no identifiers from that part.
QStringList DependenciesTreeSeparator::otherIdentifiersOfBundleInfo(const QVariantMap& info)
{
    // Reverse-domain names of three levels or more: a helper tool the
    // application installs with administrator rights, and the names of the
    // URL types it handles.
    const auto isIdentifier
        = [](const QString& text) { return text.count(QLatin1Char('.')) >= 2 && !text.contains(QLatin1Char(' ')); };
    QStringList identifiers;
    const QVariantMap helpers = info.value(QStringLiteral("SMPrivilegedExecutables")).toMap();
    // The keys are the helpers' identifiers; the values are not looked at.
    for (auto it = helpers.cbegin(); it != helpers.cend(); ++it) {
        if (isIdentifier(it.key()))
            identifiers << it.key();
    }
    for (const QVariant& type : info.value(QStringLiteral("CFBundleURLTypes")).toList()) {
        const QString name = type.toMap().value(QStringLiteral("CFBundleURLName")).toString();
        if (isIdentifier(name))
            identifiers << name;
    }
    // Sorting makes the order independent of how the plist lists its URL types, so domains are
    // created in the same order each time. Comparison is case-sensitive: "com.vendor.App" and
    // "com.vendor.app" both remain.
    identifiers.sort();
    identifiers.removeDuplicates();
    return identifiers;
}
