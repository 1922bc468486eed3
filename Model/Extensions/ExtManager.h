#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class ExtGroups;
class ExtScanner;
class ExtSkipList;
namespace Platform {
class DispatchQueue;
}
class GenericExtGroup;
class GenericExtItem;

// The one owner of the extension groups: one group per kind, each with its
// content path, in a collection that knows their orders and hides the core
// groups unless the user asked for them; the extension skip list. Every
// scan empties the groups, refreshes them one after another and then finds
// the related files of their items. Main thread, but for the look for
// browser app extensions inside applications and what waits for a
// refresh's end, which any thread may ask.
class ExtManager : public std::enable_shared_from_this<ExtManager> {
public:
    // Made once, on the first call, whatever the thread.
    static std::shared_ptr<ExtManager> sharedManager();
    // For tests that run many cases in one process: the next call makes a
    // new manager, with its groups and skip list read afresh.
    static void forgetSharedManagerForTesting();
    ExtManager();
    ~ExtManager();

    const std::shared_ptr<ExtGroups>& extGroups() const { return m_extGroups; }
    const std::shared_ptr<ExtSkipList>& skipList() const { return m_skipList; }
    // Tests show groups of their own; none gives the manager's own back.
    void setExtGroups(std::shared_ptr<ExtGroups> groups);

    // The content paths of the kinds.
    const QString& launchAgentsHomeDir() const { return m_launchAgentsHomeDir; }
    const QString& loginItemsHomeDir() const { return m_loginItemsHomeDir; }
    const QString& internetPluginsHomeDir() const { return m_internetPluginsHomeDir; }
    const QString& widgetsHomeDir() const { return m_widgetsHomeDir; }
    const QString& screenSaversHomeDir() const { return m_screenSaversHomeDir; }
    const QString& preferancesPanesHomeDir() const { return m_preferancesPanesHomeDir; }
    const QString& installationsHomeDir() const { return m_installationsHomeDir; }

    // Over the visible groups.
    qsizetype countOfExtensions() const;
    std::set<std::shared_ptr<GenericExtItem>> buildRemoveList() const;
    qsizetype countOfSelectedItems() const;

    // Empties every group for a new scan and forgets the app extensions
    // examined in the last one.
    void prepareForFutureRefresh();
    // Refreshes the groups one after another, then calls the completion.
    void refreshGroupsWithCompletion(const std::function<void()>& completion);
    // Runs the block on the queue once no refresh of the groups runs: at
    // the end of those running now (before their completions), else at
    // once. For work beside a refresh that reads what the groups' turns
    // make or adds to the groups, which a turn empties. Any thread.
    void afterRefresh(const std::shared_ptr<Platform::DispatchQueue>& queue, std::function<void()> block);
    // Runs the block on the queue with the bundle identifiers of the
    // groups' items (ExtGroups::bundleIDsOfItems) as the refreshes running
    // leave them: as soon as one refresh knows them all, which may be long
    // before its end (ExtGroups::bundleIDsPartsAheadOfRefreshEnd, or the
    // scanners' word from their threads), else at
    // the end of the refreshes, as they are then; with no refresh running,
    // as they are. Any thread.
    using BundleIDsBlock = std::function<void(const QStringList& identifiers)>;
    void withBundleIDsOfItems(const std::shared_ptr<Platform::DispatchQueue>& queue, BundleIDsBlock block);
    // Any thread: none of the items the scanner reports after its
    // completion carries a bundle identifier. When those items are all the
    // running refresh does not know yet, the identifiers go to those who
    // wait for them from here, before the items join on the main queue.
    void lateItemsCarryNoBundleIDs(const std::shared_ptr<ExtScanner>& scanner);
    // Any thread, before the scanner's completion is posted to the main
    // queue: the bundle identifiers of the items it reported, as its
    // group's turn will hold them; withLateItems: those it reports after
    // its completion are in too, else they are not. A group's part of the
    // identifiers is known from here as well as from the main thread's look
    // at the group.
    void scannerKnowsBundleIDsOfItsItems(
        const std::shared_ptr<ExtScanner>& scanner, const QStringList& identifiers, bool withLateItems);
    // Updates the related files of every item, group after group, then
    // calls the completion.
    void searchDependenciesWithCompletion(const std::function<void()>& completion);

    // Looks into the application's "Contents/PlugIns" for browser app
    // extensions and hands each one found to the browser-extensions group
    // on the main queue; any thread, each one examined once per scan.
    void findSafariExtensionsForAppPath(const QString& path);
    // The same with the extensions' bundles already listed.
    void findSafariExtensionsAmong(const QStringList& appExtensionPaths, const QString& ofAppPath);
    // The app extensions' bundles in an application's "Contents/PlugIns",
    // in name order; none where it cannot be listed. Any thread, asks the
    // manager nothing.
    static QStringList appExtensionPathsOfAppAtPath(const QString& path);
    void checkSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppPath);
    // Main thread.
    void addSafariExtensionsAtPath(const QString& extensionPath, const QString& ofAppAtPath);

    // The steps of creation.
    void initPathesForExtensions();
    std::shared_ptr<ExtGroups> buildExtensionsGroups(const std::vector<std::shared_ptr<GenericExtGroup>>& groups) const;
    std::vector<std::shared_ptr<GenericExtGroup>> createExtGroups() const;
    void addGroupWithType(ExtGroupType type, std::vector<std::shared_ptr<GenericExtGroup>>& groups) const;
    // None for a kind without a group of its own here.
    std::shared_ptr<GenericExtGroup> createGroupWithType(ExtGroupType type) const;

private:
    QString m_launchAgentsHomeDir;
    QString m_loginItemsHomeDir;
    QString m_internetPluginsHomeDir;
    QString m_widgetsHomeDir;
    QString m_screenSaversHomeDir;
    QString m_preferancesPanesHomeDir;
    QString m_installationsHomeDir;
    std::shared_ptr<ExtSkipList> m_skipList;
    std::shared_ptr<ExtGroups> m_ownGroups;
    std::shared_ptr<ExtGroups> m_extGroups;
    struct AfterRefresh {
        std::shared_ptr<Platform::DispatchQueue> queue;
        std::function<void()> block;
    };
    struct WaitingForBundleIDs {
        std::shared_ptr<Platform::DispatchQueue> queue;
        BundleIDsBlock block;
    };
    // The end of a refresh: what waited for it goes to its queues.
    void endRefresh();
    static void dispatch(std::vector<AfterRefresh> waiting);
    static void dispatch(std::vector<WaitingForBundleIDs> waiting, const QStringList& identifiers);
    // Main thread, as a refresh learns more of the groups' items.
    void takeBundleIDsIfKnown();

    mutable std::mutex m_lock;
    QSet<QString> m_processedSafariExtensionPaths;
    // Under m_lock.
    int m_refreshesRunning = 0;
    std::vector<AfterRefresh> m_afterRefresh;
    // The identifiers known ahead of the running refresh's end, and whether
    // they may still be: not once another refresh or a clearing of the
    // groups came during it.
    std::optional<QStringList> m_bundleIDsKnown;
    bool m_bundleIDsMayBeKnownAhead = false;
    // The groups' parts as the main thread last looked at them, each with
    // the group's scanner (held weakly: a scanner is let go of on the main
    // thread); the scanners of this refresh that told their late items
    // carry none, and those that told the identifiers of their items.
    struct GroupPart {
        std::weak_ptr<ExtScanner> scanner;
        std::optional<QStringList> identifiers;
        bool itemsStillComing = false;
    };
    std::optional<std::vector<GroupPart>> m_groupParts;
    std::vector<std::weak_ptr<ExtScanner>> m_scannersWithoutLateBundleIDs;
    struct ToldPart {
        std::weak_ptr<ExtScanner> scanner;
        QStringList identifiers;
        bool withLateItems = false;
    };
    std::vector<ToldPart> m_toldParts;
    bool toldLateItemsCarryNoBundleIDs(const std::weak_ptr<ExtScanner>& scanner) const;
    const QStringList* toldBundleIDsOfItems(const std::weak_ptr<ExtScanner>& scanner, bool withLateItems) const;
    // Under m_lock: the part of the group, when known from the main
    // thread's look or the scanner's word.
    const QStringList* knownBundleIDsOfPart(const GroupPart& part) const;
    // Under m_lock: once every group's part is known, the identifiers are
    // known and the blocks that waited for them are handed back.
    std::optional<QStringList> takeBundleIDsOfParts(std::vector<WaitingForBundleIDs>& waiting);
    // Under m_lock: nothing known ahead any more.
    void forgetBundleIDsKnownAhead();
    std::vector<WaitingForBundleIDs> m_waitingForBundleIDs;
};
