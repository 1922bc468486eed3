#pragma once

#include "Core/Listeners.h"
#include "Model/Extensions/ExtGroupType.h"
#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtItemListener.h"
#include "Model/KnowledgeBase/ExtSkipItemGenerator.h"

#include <QIcon>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

class BoolPreferenceItemBridge;
class DelayedTask;
class ExtGroups;
class ExtScanner;
class GenericExtGroupListener;
class GenericExtItem;
class SelectionAccess;

namespace Platform {
class Alert;
}

// The base of every extension group: one kind of extension with its
// content path, the scanner that finds its items, its visible items in the
// order they came and the items the extension skip list hides, the
// selection with its size, the sizes, the count of new items, the display
// sort and the hidden state of a core group. The group listens to its
// items and keeps its totals from their changes; every change of its own is
// told to its listeners between a will-change and a did-change, and a burst
// of changes posts "GEG: groupDidChangeNotification" once, 0.1 s later.
//
// Made with create(); the kinds supply the scanner. Main thread, but for
// the scanners' addItem(item, scanner).
class GenericExtGroup : public GenericExtItemListener,
                        public ExtScannerDelegate,
                        public ExtSkipListGroup,
                        public std::enable_shared_from_this<GenericExtGroup> {
public:
    using Item = std::shared_ptr<GenericExtItem>;
    using Items = std::vector<Item>;

    // The display sorts: by size, largest or smallest first; by state; by
    // name A to Z or Z to A; selected first; by kind; newest first (a
    // display state of the views: the items come in the kind's default).
    enum : int32_t {
        SortBySizeLargeToSmall = 0,
        SortBySizeSmallToLarge = 1,
        SortByState = 2,
        SortByNameAZ = 3,
        SortByNameZA = 4,
        SortBySelected = 5,
        SortByKind = 6,
        SortByNewest = 7,
    };

    template <class T> static std::shared_ptr<T> create(ExtGroupType type, const QString& contentPath)
    {
        auto group = std::make_shared<T>();
        group->initWithType(type, contentPath);
        return group;
    }

    GenericExtGroup();
    ~GenericExtGroup() override;
    GenericExtGroup(const GenericExtGroup&) = delete;
    GenericExtGroup& operator=(const GenericExtGroup&) = delete;

    // 0 for installation files, 6 for every other kind.
    static int32_t defaultSortForGroupType(ExtGroupType type);
    static QString groupDidChangedNotificationName();
    // The display rank of a kind: launch agents first, widgets last.
    static int32_t sortOrderIDForType(ExtGroupType type);
    // Internet plug-ins, widgets and preference panes.
    static bool isCoreGroupType(ExtGroupType type);

    // Identity.
    ExtGroupType type() const override { return m_type; }
    // The English name, for status lines.
    const QString& name() const { return m_name; }
    // The translated name the views show.
    const QString& localizedName() const { return m_localizedName; }
    // Main thread.
    QIcon icon() const;
    // Null for a kind without a content folder.
    const QString& contentPath() const { return m_contentPath; }
    void setGroups(const std::shared_ptr<ExtGroups>& groups) { m_groups = groups; }
    Listeners<GenericExtGroupListener>& listeners() { return m_listeners; }
    int32_t sortOrderID() const { return sortOrderIDForType(m_type); }
    bool isCoreGroup() const { return isCoreGroupType(m_type); }
    bool isInstallation() const { return m_type == ExtGroupTypeInstallations; }
    virtual bool needsFullDiskAccess() const { return false; }

    // Scanning.
    // The scanner of a new scan; none for the base.
    virtual std::shared_ptr<ExtScanner> buildScanner() { return nullptr; }
    // Empties the group and builds a new scanner.
    virtual void clearContent();
    void prepareForFutureRefresh();
    // Starts a scan with a new scanner, when the home folder is accessible,
    // and calls the completion once its items and related files are in.
    void refreshWithCompletion(std::function<void()> completion);
    // Whether a refresh of every group may start this group's scan before
    // its turn: not the browsers' extensions, whose scanners write the
    // report's lines as they go, which come after the line of its turn.
    bool scansAheadOfItsTurn() const { return m_type != ExtGroupTypeBrowserExtensions; }
    // Starts a scan as refreshWithCompletion does, but its items wait, in
    // the order they came, for the group's turn: the groups scan at once
    // and still fill one after another.
    void startScanAheadOfItsTurn();
    // What a group that does not scan ahead of its turn may still start
    // then, in a refresh of every group: work that writes no item and no
    // report's line.
    virtual void startWorkAheadOfItsTurn() { }
    // The group's turn in a refresh of every group: the items that waited
    // join, and the completion follows as refreshWithCompletion's does
    // (items that came after the scanner's completion join after it): at
    // once, before the call returns, when the scan is done. A group whose
    // scan did not start ahead refreshes now.
    void takeTurnWithCompletion(std::function<void()> completion);
    bool isScanning() const { return m_isScanning; }
    void setIsScanning(bool scanning);
    // Whether items of this kind may carry a bundle identifier.
    virtual bool itemsMayCarryBundleIDs() const { return true; }
    // Whether the scanner still reports items after its completion (a walk
    // or a query that goes on).
    bool itemsStillComing() const;
    // Before the group's turn in a refresh of every group: what it will hold
    // once its turn is over (itemsWithSkippedItems), when that is known: its
    // scan ahead has completed and nothing of it is still to come. The items
    // held for the turn are checked as they come (removed, skipped), and the
    // turn adds them as checked. None otherwise. With lateItemsAside, the
    // items its scanner still reports after its completion are left out:
    // those known so far.
    std::optional<Items> itemsKnownAheadOfTurn(bool lateItemsAside = false) const;
    // As its scanner's delegate.
    void onScannerReportedItemsAfterCompletion(const std::shared_ptr<ExtScanner>& scanner) override;
    // Any thread: the extension manager hears of it at once.
    void onScannerKnowsLateItemsCarryNoBundleIDs(const std::shared_ptr<ExtScanner>& scanner) override;
    // Any thread: when the scanner is that of the group's scan ahead, the
    // extension manager hears at once the bundle identifiers its turn will
    // hold (but for the items reported after the completion), checked as
    // the turn adds them.
    void onScannerWillComplete(const std::shared_ptr<ExtScanner>& scanner) override;
    // Any thread: the same with the items reported after the completion.
    void onScannerReportedLastItem(const std::shared_ptr<ExtScanner>& scanner) override;
    // Any thread: the item joins on the main queue when the scanner is
    // still the group's current one. Items that come while the main queue
    // is busy join in one go.
    void addItem(const Item& item, const std::shared_ptr<ExtScanner>& scanner) override;
    // Main thread: a visible item, or a skipped one when the skip list holds
    // it; none, removed items and items already there are ignored.
    void addItem(const Item& item);
    void removeItem(const Item& item);
    bool hasItem(const Item& item) const;
    const std::shared_ptr<ExtScanner>& scanner() const { return m_scanner; }

    // Related files.
    // The completion runs before the did-change.
    void updateDependenciesWithCompletion(const std::function<void()>& completion);
    virtual void updateDependenciesOfAllItems();
    // Visible items in order, then the skipped ones.
    void enumerateAllItems(const std::function<void(const Item&)>& block) const;

    // Contents and counts.
    const Items& items() const { return m_visibleItems; }
    Items itemsWithSkippedItems() const;
    qsizetype countOfItems() const { return qsizetype(m_visibleItems.size()); }
    virtual uint64_t totalSize() const { return m_totalSize; }
    virtual bool totalSizeCalculated() const { return m_countOfItemsThatNeedCalculateSize == 0; }
    uint64_t selectedSize() const { return m_selectedSize; }
    // In the visible order.
    Items selectedItems() const;
    qsizetype countOfSelectedItems() const { return qsizetype(m_selectedItems.size()); }
    qsizetype countOfCanBeSelectedItems() const;
    qsizetype countOfEnabledItems() const;
    // None while the group is hidden.
    qsizetype countOfNewestItems() const { return m_isHidden ? 0 : m_countOfNewestItems; }
    void markAsSeen();

    // Selection.
    std::shared_ptr<SelectionAccess> buildSelectionChangeAccessForSelect(bool select) const;
    // The confirmation of a selection; none for installation files.
    virtual std::shared_ptr<Platform::Alert> buildSelectionAlert() const;
    void selectAllUsingSelectionAccess(const std::shared_ptr<SelectionAccess>& access);
    void deselectAll();
    void updateAllItemsUsingSelectionAccess(const std::shared_ptr<SelectionAccess>& access);

    // Hiding: asks the collection whether the group is hidden; a group that
    // becomes hidden lets go of its selection.
    bool isHidden() const { return m_isHidden; }
    void updateHiddenStatus();

    // Sorting.
    int32_t sortType() const { return m_sortType; }
    // Ignored for a sort the group does not offer.
    void setSortType(int32_t sort);
    bool isValidSort(int32_t sort) const;
    Items sortedItems() const { return sortedItemsUsingSort(m_sortType); }
    // Empty for an unknown sort.
    Items sortedItemsUsingSort(int32_t sort) const;
    static Items sortItemsByNameAscending(const Items& items, bool reverted);
    static Items sortItemsByStateAscending(const Items& items, bool reverted);
    static Items sortItemsBySelectedAscending(const Items& items, bool reverted);
    static Items sortItemsBySizeAscending(const Items& items, bool reverted);
    Items sortItemsByKind(const Items& items, bool reverted) const;

    // The skip list.
    void addAllToSkipList();
    void updateSkippedItem(const std::shared_ptr<ExtSkipItemGenerator>& item) override;

    // Items that vanished from the disk.
    bool needCheckRemovedItems() const { return m_needCheckRemovedItems; }
    void setNeedCheckRemovedItems(bool value) { m_needCheckRemovedItems = value; }
    void checkRemovedItems();

    // A browser app extension found inside an application; only the
    // browser-extensions group takes it.
    virtual void addSafariAppExtensionAtPath(const QString& extensionPath, const QString& ofAppAtPath)
    {
        (void)extensionPath;
        (void)ofAppAtPath;
    }

    // As the listener of its items.
    void onExtItemWillChanged(const Item& item) override;
    void onExtItemWasChanged(const Item& item) override;
    void onExtItemWasRemoved(const Item& item) override;
    void onExtItemChangedEnableState(const Item& item) override;

    void notifyThatGroupWillChange();
    void notifyThatGroupDidChange();

protected:
    void initWithType(ExtGroupType type, const QString& contentPath);
    // The place of an item in the kind sort: items of rank 0 first. The base
    // puts the user's items before the system's.
    virtual int kindRankOfItem(const GenericExtItem& item) const;
    // Whether the group is the login-items group, whose items have no size
    // sorts and which alone shares the state sort with launch agents.
    bool isLoginItemsGroup() const { return m_type == ExtGroupTypeLoginItems; }
    // Any thread: counts the clearings of the content.
    uint64_t contentGeneration() const { return m_contentGeneration.load(); }
    // Any thread: the item joins on the main queue, with the others that
    // came meanwhile, when no clearing came in between (and the scanner, if
    // given, is still the group's current one).
    void addItemOnMainQueue(const Item& item, const std::shared_ptr<ExtScanner>& scanner, uint64_t generation);

private:
    struct PendingItem {
        Item item;
        std::shared_ptr<ExtScanner> scanner;
        uint64_t generation = 0;
        // Checked on the reporting thread, for the scan ahead: the turn
        // adds it as checked then.
        bool checked = false;
        bool removed = false;
        bool skipped = false;
    };
    // What the scan ahead's scanner reported, as checked on its threads:
    // the bundle identifiers its turn will hold can be told from there. The
    // skip list is the one of the scan's start, for these checks and the
    // held items' alike. Under m_pendingLock.
    struct ReportedAhead {
        uint64_t generation = 0;
        const ExtScanner* scanner = nullptr;
        std::shared_ptr<const QSet<QString>> skipped;
        // Not once an item joined or left otherwise.
        bool valid = true;
        struct Entry {
            const GenericExtItem* item = nullptr; // compared, never read
            QString bundleID;
            bool skipped = false;
        };
        std::vector<Entry> entries;
    };
    // An item of a scan ahead, checked when it came: it joins the visible
    // items or the skipped ones in the group's turn.
    struct HeldItem {
        Item item;
        bool skipped = false;
    };
    // A scan started ahead of the group's turn: the items that wait, and
    // how far they had come when the scanner completed.
    struct ScanAhead {
        std::vector<HeldItem> items;
        bool started = false;
        bool holding = true;
        bool turnCame = false;
        std::optional<size_t> completedAt;
        std::function<void()> completion;
    };
    void addPendingItems();
    bool isOfCurrentScan(const PendingItem& entry) const;
    // Items of this scan only: an earlier scan's are dropped.
    void addCurrentItems(const std::vector<PendingItem>& entries);
    // The scan ahead's items of this scan, checked as addItem checks them.
    void holdForTurn(const std::vector<PendingItem>& entries);
    void addHeldItems(const std::vector<HeldItem>& held);
    void addVisibleItem(const Item& item);
    void addSkippedItem(const Item& item);
    // False when there is nothing to scan; else the scanner calls whenDone
    // on the main queue after its last item.
    bool startScanner(std::function<void()> whenDone);
    // The scanner is done: the related files, then the completion.
    void finishScan(const std::function<void()>& completion);
    void scanAheadDidComplete(const std::shared_ptr<ScanAhead>& scan);
    void finishScanAhead(const std::shared_ptr<ScanAhead>& scan);

    std::shared_ptr<BoolPreferenceItemBridge> selectionPreferenceItem() const;
    bool isVisible(const Item& item) const;
    bool isSkipped(const Item& item) const;

    ExtGroupType m_type = ExtGroupTypeNone;
    QString m_name;
    QString m_localizedName;
    QString m_contentPath;
    Items m_visibleItems;
    // The same items, for a look-up that does not walk the list: a scan
    // adds thousands, each checked first.
    std::unordered_set<const GenericExtItem*> m_visibleSet;
    std::set<Item> m_skippedItems;
    std::set<Item> m_selectedItems;
    uint64_t m_selectedSize = 0;
    uint64_t m_totalSize = 0;
    int64_t m_countOfItemsThatNeedCalculateSize = 0;
    int64_t m_countOfNewestItems = 0;
    int32_t m_sortType = SortByKind;
    bool m_isScanning = false;
    bool m_isHidden = true;
    bool m_needCheckRemovedItems = false;
    std::weak_ptr<ExtGroups> m_groups;
    Listeners<GenericExtGroupListener> m_listeners;
    std::unique_ptr<DelayedTask> m_listenerNotifier;
    std::shared_ptr<ExtScanner> m_scanner;
    // The current scanner told that its items after the completion are in,
    // or has none to tell.
    bool m_itemsAfterCompletionIn = false;
    std::atomic<uint64_t> m_contentGeneration { 0 };
    std::mutex m_pendingLock; // guards the items on their way to the main queue
    std::vector<PendingItem> m_pendingItems;
    bool m_pendingItemsScheduled = false;
    std::optional<ReportedAhead> m_reportedAhead;
    void addCheckedItem(const PendingItem& entry);
    // Any thread: the bundle identifiers of what the scanner reported, as
    // the group will hold them, when it is the scan ahead's.
    std::optional<QStringList> bundleIDsReportedAhead(const std::shared_ptr<ExtScanner>& scanner);
    // Main thread: an item joined or left outside the scan ahead's turn.
    void forgetReportedAhead();
    std::shared_ptr<ScanAhead> m_scanAhead;
};
