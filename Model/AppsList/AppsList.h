#pragma once

#include "Model/AppsList/AppItemDataListener.h"
#include "Model/AppsList/AppItemListener.h"
#include "Model/AppsList/AppsListDataContainer.h"
#include "Model/AppsList/AppsListSorter.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class AppsContainer;
class AppsGroupInfo;
class AppsListEntry;
class AppsListListener;
class DomainIdentifier;
class NewestItemsCounter;

// One list of application items of one kind (applications, leftovers,
// skipped leftovers), keyed by the unique identifier of each item's domain.
// It has one weakly held listener, counts the items that are new since the
// user last looked and hands out its top-level items sorted.
//
// Main thread only. The listener hears of changes on later turns of the
// main queue, in order, never inside the list's own operation; only a change
// of the selection for removal is told at once.
class AppsList : public AppItemListener, public AppItemDataListener, public std::enable_shared_from_this<AppsList> {
    struct PassKey { };

public:
    using Entry = std::shared_ptr<AppsListEntry>;
    using ItemFactory = std::function<Entry(const std::shared_ptr<DomainIdentifier>&)>;
    using Action = AppsListDataContainer::Action;

    // Kinds of lists; the type only decides whether the new-item counter
    // posts its notification (the leftovers list alone does).
    static constexpr int32_t kSystemListType = 0;
    static constexpr int32_t kApplicationsListType = 1;
    static constexpr int32_t kLeftoversListType = 2;

    static std::shared_ptr<AppsList> initWithType(int32_t type);
    AppsList(PassKey, int32_t type);
    ~AppsList() override;

    // Replaces how new single items are made for an identifier (by default
    // a SingleAppItem); none restores the default.
    static void SetItemFactory(ItemFactory factory);
    // The leftovers list that this list absorbs leftovers from when an item
    // of the same identifier joins it; none (or this list itself) for no
    // combining.
    void setLeftoversList(const std::shared_ptr<AppsList>& leftovers) { m_leftoversList = leftovers; }

    void setListener(const std::shared_ptr<AppsListListener>& listener) { m_pListener = listener; }
    std::shared_ptr<AppsListListener> listener() const { return m_pListener.lock(); }

    Entry getAppWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const;
    Entry getAppWithBundleID(const QString& bundleId) const;
    // The present item, or a new one (which absorbs a leftover of the same
    // identifier); none for no identifier or when no item can be made.
    Entry addAppWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier);
    Entry generateContainerForIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const;
    void addAppItem(const Entry& item);
    // A new group item for the description, added; none when no group can
    // be made from it.
    Entry addGroupWithInfo(const std::shared_ptr<AppsGroupInfo>& info);
    // Moves the item's related files but its executables into the parent,
    // then takes the item out of its list.
    void combineApp(const Entry& item, const Entry& parentApp);
    // The very object stored under its identifier.
    bool isContainsAppItem(const std::shared_ptr<AppsContainer>& item) const;
    void removeFromModelAppItem(const Entry& item);
    // Items are not detached; they are simply no longer listed. Answers the
    // items that were listed, for the caller to let go of where it likes.
    QMap<QString, Entry> removeAllAppsFromModel();

    void iterateAllItemsWithAction(const Action& action) const;
    // Every stored item, group members included.
    int64_t countOfApps() const;
    // Top-level items; -1 gives them unsorted, a type without a sort gives
    // an empty list.
    std::vector<Entry> getAppsWithSort(SORT_TYPE sortType);
    // The bytes of the top-level items' related files, as the overview and
    // the recommendations tell them (a negative total counts 0).
    uint64_t totalSizeOfItems();

    int64_t countOfNewestItems() const;
    void processNewestItems();
    // Every item counts as new (the first tracking run).
    void processAllItemsAsNew();
    void resetCountOfNewestItems();
    const std::shared_ptr<NewestItemsCounter>& newestItemsCounter() const { return m_newestItemsCounter; }

    // 7 (newest first) is shown but never stored; the other types are the
    // setting shared by all lists.
    SORT_TYPE displaySortType() const;
    void setDisplaySortType(SORT_TYPE sortType);

    bool isHasAppsThatSearchDependencies();

    std::shared_ptr<AppsList> getParentList() { return shared_from_this(); }

    // AppItemListener
    void onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& appItem) override;
    void onAppItemSelectionChanged(const std::shared_ptr<AppsContainer>& appItem) override;
    void onAppItemRemoved(const std::shared_ptr<AppsContainer>& appItem) override;

    // AppItemDataListener
    void onAppItemWillChange(const std::shared_ptr<AppsContainer>& appItem) override;
    void onAppItemDidChange(const std::shared_ptr<AppsContainer>& appItem) override;
    void onAppItemWillChangeParent(
        const std::shared_ptr<AppsContainer>& appItem, const std::shared_ptr<AppsContainer>& group) override;
    void onAppItemDidChangeParent(
        const std::shared_ptr<AppsContainer>& appItem, const std::shared_ptr<AppsContainer>& group) override;

private:
    // The stored object when it is this very item, else none.
    Entry storedEntryFor(const std::shared_ptr<AppsContainer>& item) const;
    bool isListenedBy(const Entry& item) const;
    void detach(const Entry& item);
    void countNewest(const std::shared_ptr<AppsContainer>& item, int64_t delta);

    void notifyListenerThatListChanged();
    void notifyListenerThatAdedAppItem(const Entry& item);
    void notifyListenerThatRemovedAppItem(const Entry& item);

    std::weak_ptr<AppsListListener> m_pListener;
    AppsListDataContainer m_dataContainer;
    AppsListSorter m_sorter;
    std::shared_ptr<NewestItemsCounter> m_newestItemsCounter;
    std::weak_ptr<AppsList> m_leftoversList;
    bool m_isNewestDisplaySortSelected = false;
    bool m_bIsHasAppsThatCalculatingSize = false;
    // A change notice is on its way to the listener: later changes ride
    // along with it.
    std::atomic<bool> m_changeNoticePending { false };
};
