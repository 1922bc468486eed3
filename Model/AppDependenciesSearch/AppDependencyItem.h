#pragma once

#include "Core/FileItemSizeCalculationListener.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"

#include <QDateTime>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <functional>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

class AppDependencyGroup;
class AppDependencyItemDelegate;
class AppDependencyItemViewModelListener;
class AppsContainer;
class DepFileItem;
class FileItem;
class FileItemData;
class RemovedItemDataCollected;

namespace Platform {
class Error;
} // namespace Platform

// One related file of one or more applications. There is one object per
// path for the whole scan: every group that lists the file, in any
// application's list, holds this same object, and the item knows its
// holders (one group per application) to tell them of its size, selection
// and removal.
class AppDependencyItem : public FileItemSizeCalculationListener, public UnifiedRemoveFileItem {
public:
    enum Type : int32_t { TypeFile = 0, TypeDocIcon = 1, TypeLoginItem = 2 };

    // Obtain items of found files through AppDependencyItemGenerator; this
    // makes a new one and registers it as its file data's size listener.
    static std::shared_ptr<AppDependencyItem> initWithDepItem(const std::shared_ptr<DepFileItem>& depItem);

    // The item without registration as size listener; initWithDepItem() is
    // the way in.
    explicit AppDependencyItem(std::shared_ptr<DepFileItem> depItem);
    ~AppDependencyItem() override;

    const std::shared_ptr<DepFileItem>& getDepFileItem() const { return m_pDepItem; }
    const std::shared_ptr<FileItem>& getFileItem() const { return m_pFileItem; }
    const std::shared_ptr<FileItemData>& getFileItemData() const { return m_pFileItemData; }
    virtual QString getPath() const { return m_sPath; }
    QString getPathOfItem() const { return getPath(); }
    QString getUnifiedRemoveFileItemPath() const override { return getPath(); }
    // Taken when the item is made from the found file, as the scan found it.
    std::shared_ptr<const Platform::ExaminedPlace> examinedPlace() const override { return m_examinedPlace; }
    virtual int32_t getType() const { return TypeFile; }
    virtual QString getName() const;
    virtual QIcon getIcon() const;

    // The object as this class (the one enable_shared_from_this of an item
    // lives in UnifiedRemoveItem).
    std::shared_ptr<AppDependencyItem> shared_from_this();
    std::shared_ptr<const AppDependencyItem> shared_from_this() const;
    std::weak_ptr<AppDependencyItem> weak_from_this();

    // Without file data: size 0, nothing to calculate, no dates.
    uint64_t getSize() const;
    bool isNeedCalculateSize() const;
    bool isSizeCalculating() const { return isNeedCalculateSize(); }
    QString getDisplaySize() const;
    QDateTime getCreationDate() const;
    QDateTime getLastAccessDate() const;
    int64_t countOfFiles() const;
    int64_t countOfFolders() const;

    void onFileItemSizeCalculated() override;

    // Holders. The key of a holder is the unique identifier of the container
    // of the group's list: one holder per application.
    void addDelegate(const std::shared_ptr<AppDependencyItemDelegate>& group);
    // Takes effect on the next turn of the main loop, so that a group can
    // drop the item while the item is telling its holders.
    void removeDelegate(const std::shared_ptr<AppDependencyItemDelegate>& group);
    void addAppItemsToSet(std::set<std::shared_ptr<AppsContainer>>& appItems) const;
    // The application item of each holder that is still there and has one,
    // in turn (the same application may come more than once), for a look
    // that changes no holder: no copy of the holders is made.
    virtual void forEachAppItem(const std::function<void(const std::shared_ptr<AppsContainer>&)>& block) const;
    void addAppDepGroupsToSet(std::set<std::shared_ptr<AppDependencyGroup>>& groups) const;
    // Once per holder entry; none for a holder that is gone.
    void enumerateGroups(const std::function<void(const std::shared_ptr<AppDependencyGroup>&)>& block) const;
    int countOfDelegates() const { return static_cast<int>(m_arrDelegates.size()); }

    bool isCanChangeSelection() const { return true; }
    bool isSelectedForRemove() const { return m_bIsSelected; }
    void setSelection(bool selected);
    bool isShared() const { return isSharedAndShouldBeUnselected(false); }
    // Held by at least two single-application items (installed
    // applications or leftovers; application groups do not count). With
    // excludingSelected, only an unselected shared item answers true.
    bool isSharedAndShouldBeUnselected(bool excludingSelected) const;

    // The file is gone: no path, nothing at the path, or in the Trash while
    // files go to the Trash.
    virtual bool checkIsRemovedByUser() const;
    void removeFromModel();
    // When an installed application holds the item, leftovers that held it
    // before let it go.
    void checkIsNeedRemoveLeftOversDelegates();
    // Keeps the item in the leftover with the smallest unique identifier.
    void removeLeftoverDuplicates();

    // Takes the statistics record (before the file is touched: a removed
    // bundle can no longer be read), then hands itself to the file remover.
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    // This item itself, not a kind made from it: those remove themselves
    // in other ways (Dock icons, login items).
    const UnifiedRemoveFileItem* fileItemRemovedAtOnce() const override;
    const AppDependencyItem* asRelatedFile() const override { return this; }
    // The removal engine's report; may come from any thread. On success the
    // holders drop the item and the statistics record, if any, is handed on.
    // The holders hear on the main queue, in slices of a few milliseconds
    // (a removal takes thousands of files away, and the main thread must
    // keep turning meanwhile).
    void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error) override;
    // The engine reported the file removed; its holders may not have heard
    // yet (any thread).
    bool isReportedRemoved() const { return m_reportedRemoved.load(std::memory_order_relaxed); }
    // On the main thread: every removal reported so far reaches its holders
    // now (before whoever tells that a removal ended).
    static void deliverRemovalsNow();
    // On the main thread: removals reported so far reach their holders for
    // at most the time given; answers whether some are still on their way.
    static bool deliverRemovalsFor(qint64 milliseconds);
    // Tells the item's holders that it was removed (the delivery's step).
    static void tellHoldersOfRemoval(const std::shared_ptr<AppDependencyItem>& item);
    // A bundle may have to be closed first; every item may hold locked
    // files.
    void onUnifiedRemoverPrepareForRemove(const std::shared_ptr<RemoveAccumulator>& accumulator) override;
    // The found file's record when it is a bundle; none otherwise.
    std::shared_ptr<RemovedItemDataCollected> generateCachedRemoveData() const;
    std::shared_ptr<RemovedItemDataCollected> cachedRemoveData() const;

    bool isOutlineViewItemExpanded() const { return m_isOutlineViewItemExpanded; }
    void setIsOutlineViewItemExpanded(bool expanded) { m_isOutlineViewItemExpanded = expanded; }
    const std::shared_ptr<AppDependencyItemViewModelListener>& viewModelListener() const { return m_viewModelListener; }
    void setViewModelListener(std::shared_ptr<AppDependencyItemViewModelListener> listener)
    {
        m_viewModelListener = std::move(listener);
    }

protected:
    // For items without a found file (Dock icon, login item).
    AppDependencyItem();

    void setCachedRemoveData(std::shared_ptr<RemovedItemDataCollected> record);

private:
    using Holder = std::weak_ptr<AppDependencyItemDelegate>;

    static std::optional<int64_t> holderKey(const std::shared_ptr<AppDependencyItemDelegate>& group);
    static std::shared_ptr<AppsContainer> appItemOfGroup(const std::shared_ptr<AppDependencyGroup>& group);
    // Drops the holder entry of the group removed (and any holder gone).
    static void forgetHolder(AppDependencyItem& item, const Holder& removed);
    void notifyHolders(
        const std::function<void(AppDependencyItemDelegate&)>& block, const std::function<void()>& afterPass = nullptr);

    std::map<int64_t, Holder> m_arrDelegates;
    std::shared_ptr<DepFileItem> m_pDepItem;
    std::shared_ptr<FileItem> m_pFileItem;
    std::shared_ptr<FileItemData> m_pFileItemData;
    QString m_sPath;
    std::shared_ptr<const Platform::ExaminedPlace> m_examinedPlace;
    bool m_bIsSelected = false;
    // Taken on the engine's remove queue, read on the main queue.
    mutable std::mutex m_cachedRemoveDataLock;
    std::shared_ptr<RemovedItemDataCollected> _cachedRemoveData;
    bool m_isOutlineViewItemExpanded = false;
    std::shared_ptr<AppDependencyItemViewModelListener> m_viewModelListener;
    std::atomic<bool> m_reportedRemoved { false };
    // The generator's count of changes when it stored this item under its
    // path; 0 while never stored.
    friend class AppDependencyItemGenerator;
    std::atomic<uint64_t> m_storedInCacheAt { 0 };
};
