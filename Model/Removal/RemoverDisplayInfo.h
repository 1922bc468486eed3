#pragma once

#include "Model/Removal/UnifiedRemoverProgressListener.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CompoundBashScript;
class DomainIdentifier;
class KnowledgeRecordRemovalScripts;
class MultyStepRemover;
class RemoveDisplayInfoRemovePossibilityChecker;
class RemoveDisplayItem;
class RemoverDisplayInfoListener;
class RemoverDisplayRemovePossibilityCheckListener;
class UnifiedRemoveItem;
namespace Platform {
class ExaminedPlace;
} // namespace Platform

// The removal job behind one review-before-removal screen: the top-level
// rows the user is about to remove, each standing for objects that remove
// themselves, and the folders to delete afterwards when they are empty.
// It checks that every row can be removed, runs tries (each removes only
// what is not yet marked removed), gathers the knowledge base's pre- and
// post-removal scripts of the applications concerned, and maps what each
// try removed and what failed back onto the rows.
//
// Main thread only, no locks. While a try runs, its multi-step remover
// holds the job through its completion.
class RemoverDisplayInfo : public UnifiedRemoverProgressListener,
                           public std::enable_shared_from_this<RemoverDisplayInfo> {
    struct PassKey { };

public:
    using Item = std::shared_ptr<RemoveDisplayItem>;
    using Items = std::vector<Item>;
    using RemoveItem = std::shared_ptr<UnifiedRemoveItem>;
    using RemoveItems = std::vector<RemoveItem>;
    using ScriptRecords = QList<std::shared_ptr<KnowledgeRecordRemovalScripts>>;

    static std::shared_ptr<RemoverDisplayInfo> init();
    explicit RemoverDisplayInfo(PassKey);
    ~RemoverDisplayInfo() override;

    // Kept weakly; replaces the previous one.
    void setListener(const std::shared_ptr<RemoverDisplayInfoListener>& listener);
    void notifyListenerAboutUpdate();

    // Filling. Ignores none, a row already in the job and an empty row.
    void addRemoveDisplayItem(const Item& item);
    void iterateItemsWithBlock(const std::function<void(const Item&)>& block) const;
    const Items& items() const { return m_items; }
    // Ignores a null path; no test for duplicates.
    void addEmptyFolderPathForRemove(const QString& path);
    const QStringList& emptyFolderPaths() const { return m_emptyFolderPaths; }
    // Each folder is examined at once: it is removed only where it is now.
    void setEmptyFolderPaths(QStringList paths);
    // The remove items of every row ever added; never decreases.
    int64_t countOfItemsForRemove() const { return m_countOfItemsForRemove; }

    // Starts the check once, with the rows as they are now; later calls
    // keep the first listener.
    void checkPosibilityOfRemoveWithListener(
        const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener);
    // False until the check found every row removable.
    bool isPossibleToRemove() const;
    const std::shared_ptr<RemoveDisplayInfoRemovePossibilityChecker>& removePossibilityChecker() const
    {
        return m_removePossibilityChecker;
    }

    // A try: only once the check said yes and while no try runs. The window
    // carries the sheets of the try.
    void removeWithMainWindow(QObject* window);
    // Marks the running try stopped and stops it; nothing without a try.
    void stopRemove();
    bool isRemoving() const { return m_remover != nullptr; }
    // Whether a try of any job has started and not ended yet (a stopped
    // try too, whose review may be gone); the block runs once none has, at
    // once when none runs. The program ends through it, so that no try is
    // cut off before its removal log is written.
    static bool isAnyTryRunning();
    static void whenNoTryRuns(std::function<void()> block);
    bool isAlreadyUseRemove() const { return m_bIsAlreadyUseRemove; }
    const std::shared_ptr<MultyStepRemover>& remover() const { return m_remover; }

    // The remove items of the rows not yet marked removed, in row order;
    // remembers the pairs and the versions of the bundles concerned.
    RemoveItems prepareRemoveList();
    void accumulateAppRemoveInfoForItem(const Item& item);
    // The knowledge base's scripts of every application and leftover of
    // the try.
    void preparePreremoveScript(
        const std::shared_ptr<CompoundBashScript>& preremove, const std::shared_ptr<CompoundBashScript>& postremove);
    // Without versions one pass without a version; else one per version.
    void preparePreremoveScript(const std::shared_ptr<CompoundBashScript>& preremove,
        const std::shared_ptr<CompoundBashScript>& postremove, const std::shared_ptr<DomainIdentifier>& domain,
        const QStringList& versions, bool forLeftover);
    void preparePreremoveScript(const std::shared_ptr<CompoundBashScript>& preremove,
        const ScriptRecords& preremovalScripts, const std::shared_ptr<CompoundBashScript>& postremove,
        const ScriptRecords& postremovalScripts, const QString& version);
    // Bundle versions by the unique identifier of the bundle's domain, of
    // the current or last try.
    const QHash<QString, QStringList>& affectedApps() const { return m_affectedApps; }

    void rememberPairDisplayItem(const Item& displayItem, const RemoveItem& removeItem);
    void enumerateDisplayItemsForRemoveItem(
        const RemoveItem& removeItem, const std::function<void(const Item&)>& block) const;

    // Results. Progress of the item-by-item phase, on the main queue.
    void onUnifiedRemover(const std::shared_ptr<UnifiedRemover>& remover, const RemoveItems& items) override;
    // Marks the rows of the removed items and counts them and their bytes.
    void processRemovedItems(const RemoveItems& items);
    // The end of a try: failures onto the rows, regrouping, the listener.
    void onUnifiedRemoverDidFinish();
    // The time the end of a try gives the delivery of its removed files on
    // each turn of the main loop, while it waits for the delivery's own
    // slices to bring the rest.
    static constexpr qint64 kDeliverySliceMilliseconds = 2;
    void processRemoveFinished();
    bool splitIfNeededDisplayItem(const Item& row, int64_t index);
    void combineSplittedItems();
    Item findItemThatNeedToCombine() const;
    static void removeChildsOfItem(const Item& item, Items& array);
    // Rows whose files vanished outside the program are marked removed;
    // the completion is called at once when there are none. Nothing is
    // looked at while a try runs.
    void checkAlreadyRemovedItemsWithCompletion(const std::function<void()>& completion);
    void checkAlreadyRemovedItems();

    // The size of the job's files, each path once: the rows not yet marked
    // removed, or every row.
    uint64_t calculateTotalSizeIncludedAlreadyDeleted(bool includeAlreadyDeleted) const;
    // The size fixed when the first try started, else the full size now.
    uint64_t calculateTotalSize() const;
    uint64_t calculateTotalSizeThatNeedToRemove() const;

    uint64_t getTotalRemovedSize() const { return m_nTotalRemovedSize; }
    int64_t getTotalRemovedCountOfItems() const { return m_nTotalRemovedCountOfItems; }
    uint64_t getRemovedSizeLastTry() const { return m_nLastTryRemovedSize; }
    int64_t getRemovedCountOfItemsLastTry() const { return m_nLastTryRemovedCountOfItems; }
    int64_t getCountOfErrorsLastTry() const { return m_nLastTryCountOfErrors; }
    bool isFullyRemoved() const;
    bool isRemoveStopedLastTry() const;
    // True once after each try has ended, however often the listener hears
    // of changes afterwards: what a try's end does (counting its bytes)
    // happens once.
    bool takeFinishedTry();

    const Items& itemsThatCanBeCombined() const { return m_itemsThatCanBeCombined; }
    // The removed paths counted, by RemoveDisplayInfoRemoveTree::keyOfPath.
    const QSet<QString>& alreadyRemovedPaths() const { return m_alreadyRemovedPaths; }

private:
    // The rows paired with one remove item, in the order paired.
    struct Pair {
        RemoveItem removeItem;
        Items displayItems;
    };

    void startTry(QObject* window);
    void markRowsOfFailedItems();
    void finishAlreadyRemovedCheck(const RemoveItems& found, const std::function<void()>& completion);
    uint64_t sumTotalSize(bool includeAlreadyDeleted) const;

    // A total and the rows' change count it was summed at.
    struct CachedTotal {
        std::optional<uint64_t> changeCount;
        uint64_t total = 0;
    };

    std::weak_ptr<RemoverDisplayInfoListener> m_pListener;
    uint64_t m_nTotalSize = 0;
    int64_t m_nTotalRemovedCountOfItems = 0;
    uint64_t m_nTotalRemovedSize = 0;
    uint64_t m_nLastTryRemovedSize = 0;
    int64_t m_nLastTryRemovedCountOfItems = 0;
    int64_t m_nLastTryCountOfErrors = 0;
    bool m_bLastTryRemoveStoped = false;
    bool m_bLastTryEndPending = false;
    Items m_items;
    Items m_itemsThatCanBeCombined;
    QHash<QString, QStringList> m_affectedApps;
    bool m_bIsAlreadyUseRemove = false;
    int64_t m_countOfItemsForRemove = 0;
    QStringList m_emptyFolderPaths;
    QHash<QString, std::shared_ptr<const Platform::ExaminedPlace>> m_emptyFolderPlaces;
    std::shared_ptr<MultyStepRemover> m_remover;
    std::shared_ptr<RemoveDisplayInfoRemovePossibilityChecker> m_removePossibilityChecker;
    std::map<const UnifiedRemoveItem*, Pair> m_removerItemsToDisplayItemsTable;
    QSet<QString> m_alreadyRemovedPaths;
    // Without and with the rows marked removed.
    mutable CachedTotal m_cachedTotals[2];
};
