#pragma once

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparatorDelegate.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AppDependencyItem;
class AppsContainer;
class AppsSearchListener;
class DepFileItem;
class SessionLoginItemRecord;

namespace Platform {
class DispatchQueue;
}

// Runs one search at a time for the applications-list manager: starts the
// tree separator on serial queues of its own (also the separator's working
// queues: a full search looks for the applications on one of two in turn,
// then goes on on the background queue), turns what the separator delivers
// into changes of the applications, leftovers and skipped-leftovers lists on
// the main queue, then attaches Dock icons and login items and tells its
// listener.
//
// Every list change runs on the main queue in the order it was queued; the
// Dock icons and login items are queued after every file the separator
// delivered. Nothing here waits for the main queue.
class AppsSearch : public DependenciesTreeSeparatorDelegate, public std::enable_shared_from_this<AppsSearch> {
    struct PassKey { };

public:
    using ToolsSuiteWindowOffer = std::function<void()>;

    static std::shared_ptr<AppsSearch> init();
    explicit AppsSearch(PassKey);

    // A full search: a fresh separator finds everything. Ignored while
    // searching.
    void findAppsDependenciesWithListener(const std::shared_ptr<AppsSearchListener>& listener);
    // Before a full search that starts later (once the extension groups are
    // refreshed): a fresh separator is made meanwhile and the last scan's
    // taken apart. Nothing while searching.
    void prepareFullSearchAhead();
    // A partial search: the separator of the last scan adds the given
    // applications. Ignored while searching.
    void refindAppsDependenciesWithListener(
        const std::shared_ptr<AppsSearchListener>& listener, const QStringList& includingApps);

    bool isSearching() const { return m_bIsSearching.load(); }
    void prepareForSearchWithListener(const std::shared_ptr<AppsSearchListener>& listener);
    void prepareForFinishSearch();

    // The shared related-file item of a found file, with the kind of its
    // group; made where the separator delivers.
    using FoundFile = AppDependenciesList::Addition;
    static FoundFile makeFoundFile(const std::shared_ptr<DepFileItem>& dependency);
    // Main queue: the item joins the found file's group of the list.
    static void addToAppItem(const std::shared_ptr<AppsContainer>& item, const FoundFile& file);

    // Background queue.
    void onFinishSearch();
    void addDockItems();
    void addDocItemIntoAppWithBundleId(const QString& bundleId, const QString& withAppPath);
    void addLoginItemsFromSharedPlist();
    void addLoginItemIntoAppWithBundleId(const QString& bundleId, const QString& withAppPath,
        const std::shared_ptr<SessionLoginItemRecord>& loginItem, const QString& loginItemName);

    // DependenciesTreeSeparatorDelegate, on the background queue.
    void foundAppInfo(const std::shared_ptr<BundleDepFileItem>& bundle,
        const std::shared_ptr<DomainIdentifier>& andAddedToTreeWithDomainIdentifier) override;
    void foundDependendencies(const DepFileItems& set, const std::shared_ptr<DomainIdentifier>& forDomainIdentifier,
        bool isSkipLeftover) override;
    void onDependenciesTreeSeparatorComplete() override;

    const std::shared_ptr<Platform::DispatchQueue>& backgroundQueue() const { return m_pBackgroundQueue; }

    // The tools-suite window registers how it shows itself when its
    // downloaded page asks to be shown; a full search offers it on the main
    // queue. None unregisters.
    static void setToolsSuiteWindowOffer(ToolsSuiteWindowOffer offer);

private:
    std::shared_ptr<AppsSearchListener> listener() const;
    // On an applications queue: the last scan's separator is replaced (and
    // taken apart on the background queue) and the fresh one starts reading
    // the search rules' folders ahead.
    void makeFreshSeparator();
    // Runs the list change on the main queue after every change handed
    // over before it. Changes that come while the main queue has not yet
    // taken the ones before them join those, so that a run of them costs
    // one turn of the main queue, not one each.
    void changeListsInOrder(std::function<void()> change);
    bool startSearchWithListener(const std::shared_ptr<AppsSearchListener>& listener, const QString& statusLine);
    // The applications queue of the running or last full search, or, taking
    // a turn, of the next one.
    std::shared_ptr<Platform::DispatchQueue> applicationsQueue(bool takingTurn);

    mutable std::mutex m_lock;
    std::weak_ptr<AppsSearchListener> m_pListener;
    // The domains of the applications found by the running search.
    QSet<QString> m_applicationDomains;
    std::atomic<bool> m_bIsSearching { false };
    const std::shared_ptr<Platform::DispatchQueue> m_pBackgroundQueue;
    const std::array<std::shared_ptr<Platform::DispatchQueue>, 2> m_applicationsQueues;
    int m_applicationsTurn = 0;
    std::mutex m_changesLock;
    std::vector<std::function<void()>> m_pendingChanges;
    // The shared separator is (or is being made) a fresh one that no search
    // has used yet.
    std::atomic<bool> m_separatorMadeAhead = false;
};
