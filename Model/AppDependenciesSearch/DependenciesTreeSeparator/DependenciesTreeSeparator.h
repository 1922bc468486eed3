#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DecidedIdentifierBatches.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparatorDelegate.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeListener.h"
#include "Model/AppsList/AppsSearcherDelegate.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class AppsGroupInfo;
class AppsSearcherBase;
class BundleDepFileItem;
class BundleFilePathPrefixTree;
class BundleGroupTree;
class BundleTreeNode;
class DepFileItem;
class DomainIdentifier;
class FileItem;
class KnowledgeBase;
class RootTreeNode;
class RuleFoldersReadAhead;
class ScanningDirectoryNameListener;
class SeparatedBundleItem;
class SeparatorByDomain;
class SeparatorByName;

namespace Platform {
class DispatchQueue;
}

// The related-file search of one scan: takes the applications the searcher
// finds into a tree of their domain identifiers, has every candidate file
// found and decides which domain owns it, settles the tree and hands each
// application's and each leftover's files to its delegate.
//
// One separator is shared by the program; a full scan replaces it. Every
// change happens on the working queue the scan gives it (changes asked from
// elsewhere are posted there). The collections are guarded by one lock, so
// readers on other threads (the report, the statistics) take consistent
// copies. Twice a run the working queue waits for the main queue (the
// groups' identifier lookups and the settling's model changes): the main
// thread must never wait for the working queue.
//
// The knowledge base and its search rules see the separator through the
// virtual operations below.
class DependenciesTreeSeparator : public BundleTreeListener,
                                  public AppsSearcherDelegate,
                                  public std::enable_shared_from_this<DependenciesTreeSeparator> {
public:
    using DepFileItems = std::unordered_set<std::shared_ptr<DepFileItem>>;
    using PartlyNotProcessed = QHash<QString, DepFileItems>;
    using AliasBlock = std::function<void(const QString& path, int32_t type)>;

    // The shared separator, made on first use.
    static std::shared_ptr<DependenciesTreeSeparator> GetInstance();
    // Marks the shared separator as one that cannot be used, without
    // making one or waiting for one being made (which is not usable yet).
    static void markSharedInstanceAsCannotBeUsed();
    // The scanning pane of the shared separator and of every one made in
    // its place later, set without waiting for one being made.
    static void setSharedScanningDirectoryNameListener(const std::shared_ptr<ScanningDirectoryNameListener>& listener);
    // Drops the shared separator and makes a fresh one with the shared
    // scanning pane; the file search's support is renewed too.
    // The old one is taken apart on a queue of its own.
    static void RecreateInstance();
    // The same, but the old one is taken apart on the given queue: the one
    // whose thread made most of it.
    static void RecreateInstanceTakingOldApartOn(const std::shared_ptr<Platform::DispatchQueue>& queue);
    // For tests that run many cases in one process: the shared separator,
    // its scanning pane and the file search's support are dropped, and the
    // next GetInstance() makes a separator as on a program's first use.
    static void forgetSharedInstanceForTesting();

    // A separator working with that knowledge base (the shared one for
    // none): the base is made ready, the tree and both separators are made.
    static std::shared_ptr<DependenciesTreeSeparator> init(std::shared_ptr<KnowledgeBase> knowledgeBase = nullptr);
    ~DependenciesTreeSeparator() override;

    // Set-up by the scan, on the working queue.
    void setWorkingQueue(const std::shared_ptr<Platform::DispatchQueue>& queue);
    void prepareForScan();
    void changeSkipUniqueIdentifiers(const QStringList& uniqueIdentifiers);
    // Starts reading ahead the folders of every search rule (a full run's
    // first step, while its applications are searched for); the run's
    // walks take the reading over (takeRuleFoldersReadAhead) and end it.
    void readRuleFoldersAhead();
    std::unique_ptr<RuleFoldersReadAhead> takeRuleFoldersReadAhead();
    // A full run: the applications searcher is started and the rest follows
    // its completion, on `queueAfterApplications` when one is given (the
    // working queue from then on).
    void tryToFindDependenciesUsingDelegate(const std::shared_ptr<DependenciesTreeSeparatorDelegate>& delegate,
        const std::shared_ptr<Platform::DispatchQueue>& queueAfterApplications = nullptr);
    // The receiver of results for a caller that feeds the separator itself
    // instead of starting a run (held weakly, like the runs hold it).
    void setDelegate(const std::shared_ptr<DependenciesTreeSeparatorDelegate>& delegate);
    // A partial run with the applications the user added.
    void addUserSelectedApps(
        const QStringList& paths, const std::shared_ptr<DependenciesTreeSeparatorDelegate>& usingDelegate);

    // AppsSearcherDelegate.
    std::shared_ptr<Platform::DispatchQueue> getWorkingQueue() const override;
    void onFoundAppsPaths(const QStringList& paths) override;
    void onFoundBundleIdItems(const std::vector<std::shared_ptr<BundleIdItem>>& items) override;
    void onStartScanningPath(const QString& path) override;
    void onAppsSearchComplete() override;

    // BundleTreeListener.
    void onAddedSubBundleTree(const std::shared_ptr<BundleTreeNode>& node) override;
    void onAddedBundleDepItem(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree) override;

    // The other identifiers an application's Info.plist names become
    // domains contained in the application's, so that their files settle
    // with it.
    void addOtherIdentifiersOfBundle(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree);
    // The identifiers of the privileged helper tools and the URL-type names
    // of an Info.plist, sorted.
    static QStringList otherIdentifiersOfBundleInfo(const QVariantMap& info);

    // The run.
    void addBundleWithPath(const QString& path);
    // The bundle items of an application path as addBundleWithPath places
    // them: the bundle around it first. Reads the disk only, not the tree,
    // so several paths may be read at once.
    static std::vector<std::shared_ptr<BundleDepFileItem>> readBundlesAtPath(const QString& path);
    // How many threads read the found applications' bundles (a few: the
    // reading mostly waits for the disk); the results are the same for any
    // count.
    static constexpr std::size_t DefaultBundleReadingThreads = 4;
    static void setBundleReadingThreads(std::size_t threads);
    // Places a found identifier; answers whether it made a domain of its own
    // (it wraps no known domain after a prefix).
    bool onFoundBundleIdItem(const std::shared_ptr<BundleIdItem>& item);
    // Places a found identifier as one that makes its own domain, or not.
    void placeFoundBundleIdItem(const std::shared_ptr<BundleIdItem>& item, bool ownDomain);
    // Before the file search: the names shaped like identifiers that the
    // Library's folders named after applications hold, each as a found
    // identifier (no strong reference).
    void addIdentifiersOfLibraryFolders();
    // Whether the name read backwards ("tool.io" -> "io.tool") is a domain of
    // the tree: the name is that domain's site.
    bool isSiteOfKnownDomain(const QString& name) const;
    void processAppInfo(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree);
    bool isCanShowAppWithInfo(const std::shared_ptr<BundleDepFileItem>& bundle) const;
    bool isCanShowSafariExtensionOfInfo(const std::shared_ptr<BundleDepFileItem>& bundle) const;
    void findAllDependenciesAndAddItToDelegate();
    void addNewUserSelectedAppWithPath(const QString& path);
    void addUserSelectedAppWithPath(const QString& path);

    // The per-file decision. Each answers whether the file was accepted.
    virtual bool addDepItem(const std::shared_ptr<DepFileItem>& item);
    virtual bool addDepItem(
        const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DepFileItem>& withParentDepItem);
    virtual bool addDepItem(
        const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DomainIdentifier>& toDomainIdentifier);
    virtual bool addSystemDepItem(const std::shared_ptr<DepFileItem>& item);
    bool addDepItem(const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DepFileItem>& withParentDepItem,
        bool withSystemOverride, const std::shared_ptr<DomainIdentifier>& domainIdentifier);
    bool isCanAddDepItem(const std::shared_ptr<DepFileItem>& item) const;
    // A file that is no bundle leaves the groups of application
    // information (types 0-2) for the service group "Library".
    static void keepApplicationGroupsForBundles(const std::shared_ptr<DepFileItem>& item);
    bool isSystemDepItem(const std::shared_ptr<DepFileItem>& item) const;
    bool separateDepItemUsingKnowledgeBase(const std::shared_ptr<DepFileItem>& item);
    // A container in ~/Library/Containers whose caches hold a folder named
    // after an installed application of another vendor is a shared
    // service's: it goes to the system items, and each folder of its
    // caches is decided on its own. Answers whether it was one; the path
    // is the item's.
    bool separateSharedServiceContainer(const std::shared_ptr<DepFileItem>& item, const QString& path);
    void separateDepItemAsSystem(const std::shared_ptr<DepFileItem>& item);
    void separateDepItem(const std::shared_ptr<DepFileItem>& item);
    bool separatePackageDepItem(const std::shared_ptr<DepFileItem>& item);
    bool separateDepItem(
        const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DomainIdentifier>& toDomainIdentifier);

    // Domains. None for no identifier.
    std::shared_ptr<BundleTreeNode> getTreeWithDomainIdentifier(
        const std::shared_ptr<DomainIdentifier>& domain, bool createIfNotExist) const;
    virtual std::shared_ptr<BundleTreeNode> createDomainWithIdentifier(const std::shared_ptr<DomainIdentifier>& domain);
    std::shared_ptr<BundleTreeNode> getTreeForDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain) const;

    // Aliases the applications searcher met; any thread.
    bool addAliasPath(const QString& path, int32_t type);
    void enumerateAliasesWithBlock(const AliasBlock& block) const;
    // Keeps a file tree a search rule walked alive for the separator's life.
    virtual void saveFileItemsTree(const std::shared_ptr<FileItem>& root);

    // After the file search, before the settling: a helper's or updater's
    // domain beside its product ("com.vendor.App-LaunchAtLoginHelper",
    // "com.vendor.agent" beside the vendor's one product) is tied to the
    // product, and a signing team's containers named for no domain of
    // their own ("<team>.com.oldvendor", "<team>.word") join the one
    // application the team's other files lie with.
    void joinRelatedDomains();
    void joinHelpersOfProducts(const std::shared_ptr<BundleTreeNode>& vendor);
    void joinContainersOfTeams();
    // Before the file search: each domain "<framework prefix>.<name>" of
    // no application of its own, where a desktop framework puts the
    // builds made without an identifier, is tied to the application of
    // that name.
    void tieFrameworkBuildsToTheirApplications();
    // The application that a framework build's identifier
    // "<framework prefix>.<name>" of the file's name names, unless that
    // identifier is an application's own; none for other names.
    std::shared_ptr<BundleTreeNode> nodeOfFrameworkBuild(const std::shared_ptr<DepFileItem>& item) const;
    // Before the file search: below a vendor without an installed product,
    // a domain whose level is the name, or a level, of exactly one
    // installed product is tied to it: the same product under another
    // domain ("se.quizmark.QuizMark" beside the installed
    // "com.quizmark.student"), its vendor under another top level
    // ("com.tallyho365" beside "cn.tallyho365.…") or without one
    // ("<team>.keepvault.vaultkeeper"), or its site's domain.
    void tieOtherDomainsToInstalledProducts();

    // Settling and delivery.
    void addAllDependendenciesUsingDelegate();
    // Drops the node sets the settling gathered in the nodes' statistics,
    // keeping their counts: nothing reads the sets after the delivery.
    void releaseSettlingNodeSets();
    // The application groups are made on the main queue, after the
    // delivery's end is reported.
    void scheduleAppGroupCreation();
    void addAllDependenciesFromTree(const std::shared_ptr<BundleTreeNode>& node, bool hideLeftovers);
    static DepFileItems removeDoubleContentFromDependenciesSet(const DepFileItems& set);
    void tryReseparateUnusedItems();
    void clearDependensiesInTree(const std::shared_ptr<BundleTreeNode>& node);

    // Queries.
    bool isCanBeUsed() const;
    void markAsCannotBeUsed();
    std::vector<std::shared_ptr<SeparatedBundleItem>> allSeparatedBundles() const;
    bool isUserSelectedPath(const QString& path) const;
    bool isNewUserSelectedPath(const QString& path) const;
    // Posted to the working queue when called from another thread.
    void dropUserSelectedApp(const QString& path);
    bool isSkipPath(const QString& path) const;
    bool isSkipDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain) const;
    void prepareForStartFindAllDependenciesFiles();

    std::shared_ptr<ScanningDirectoryNameListener> scanningDirectoryNameListener() const;
    void setScanningDirectoryNameListener(const std::shared_ptr<ScanningDirectoryNameListener>& listener);
    bool cachedRemoveFilesPermanently() const { return m_cachedRemoveFilesPermanently; }
    const std::shared_ptr<RootTreeNode>& rootTreeElement() const { return m_rootTreeElement; }
    std::shared_ptr<BundleFilePathPrefixTree> skipTree() const;
    QStringList skipUniqueIdentifiers() const;
    std::vector<std::pair<QString, int32_t>> brokenAliasesPathes() const;
    std::shared_ptr<BundleGroupTree> bundleGroupTree() const;
    std::vector<std::shared_ptr<AppsGroupInfo>> createdGroups() const;
    const std::shared_ptr<SeparatorByName>& separatorByName() const { return m_pSeparatorByName; }
    const std::shared_ptr<SeparatorByDomain>& separatorByDomain() const { return m_pSeparatorByDomain; }
    const std::shared_ptr<KnowledgeBase>& knowledgeBase() const { return m_knowledgeBase; }
    // Copies of the decision's result collections.
    DepFileItems systemItems() const;
    DepFileItems fullyNotProcessedItems() const;
    PartlyNotProcessed partlyNotProcessedItems() const;

    // The diagnostic report of the last run.
    QString createReport() const;
    // Asks for a file with the save panel, writes the report there and opens
    // it; a failed write is shown to the user and nothing is opened.
    void saveReport() const;
    // Answer whether the report was written.
    bool saveReportAtPath(const QString& path) const;
    static bool saveReport(const QString& text, const QString& toFile);

protected:
    // A separator without tree, separators or knowledge base: for stand-ins
    // that override the virtual operations. init() makes a working one.
    DependenciesTreeSeparator();

private:
    void setUp(std::shared_ptr<KnowledgeBase> knowledgeBase);
    std::shared_ptr<DependenciesTreeSeparatorDelegate> delegate() const;
    // Runs the block on the working queue: at once when already there (or
    // without a queue), else posted.
    void performOnWorkingQueue(std::function<void()> block);
    void deliver(const DepFileItems& set, const std::shared_ptr<DomainIdentifier>& forDomainIdentifier);
    void createAppGroupsOnMainQueue();
    void addPartlyNotProcessed(const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DepFileItem>& parent);

    std::weak_ptr<DependenciesTreeSeparatorDelegate> m_pDelegate;
    std::shared_ptr<Platform::DispatchQueue> m_pWorkQueue;
    std::shared_ptr<AppsSearcherBase> m_pAppsSearcher;
    std::shared_ptr<Platform::DispatchQueue> m_pQueueAfterApplications;
    // On the working queue, while a hand-over of applications is placed:
    // the app extensions listed with each bundle read.
    QHash<QString, QStringList> m_readAppExtensions;
    // On the working queue: what the found identifiers' batches met so far,
    // and how many levels the separator's trees have been given (a tree
    // only grows, so the same count is the same tree).
    DecidedIdentifierBatches::Progress m_identifierProgress;
    std::atomic<quint64> m_addedTreeLevels = 0;
    std::shared_ptr<SeparatorByDomain> m_pSeparatorByDomain;
    std::shared_ptr<SeparatorByName> m_pSeparatorByName;
    std::shared_ptr<RootTreeNode> m_rootTreeElement;
    std::shared_ptr<KnowledgeBase> m_knowledgeBase;
    bool m_cachedRemoveFilesPermanently = false;

    // Everything below is guarded by m_lock; changes come on the working
    // queue (aliases also from the searcher's queue).
    mutable std::mutex m_lock;
    bool m_isCanBeUsed = false;
    std::unique_ptr<RuleFoldersReadAhead> m_ruleFoldersReadAhead;
    QHash<QString, std::shared_ptr<SeparatedBundleItem>> m_arrAllAddedApps;
    QHash<QString, bool> m_arrNewUserSelectedApps;
    QHash<QString, bool> m_arrUserSelectedApps;
    DepFileItems m_arrFullyNotProcessedItems;
    // By the parent item: its path is taken only when the report asks.
    std::unordered_map<std::shared_ptr<DepFileItem>, DepFileItems> m_arrPartlyNotProcessedItems;
    DepFileItems m_arrSystemItems;
    // Files without a parent whose names begin with a team identifier.
    DepFileItems m_teamPrefixedItems;
    std::vector<std::shared_ptr<FileItem>> m_arrSavedFileItems;
    std::vector<std::shared_ptr<AppsGroupInfo>> m_createdGroups;
    std::shared_ptr<BundleGroupTree> m_bundleGroupTree;
    std::weak_ptr<ScanningDirectoryNameListener> m_scanningDirectoryNameListener;
    QHash<QString, bool> m_skipUniqueIdentifiers;
    std::shared_ptr<BundleFilePathPrefixTree> m_skipTree;
    // In the order reported; a pair is kept once.
    std::vector<std::pair<QString, int32_t>> m_brokenAliasesPathes;
};
