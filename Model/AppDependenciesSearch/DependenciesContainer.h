#pragma once

#include "Model/AppDependenciesSearch/AppDependenciesListListener.h"

#include <cstdint>
#include <memory>

class AppDependenciesList;
class AppItemListener;
class AppItemUserListener;
class AppsContainer;
class DepFileItem;

// The related files of one application item as a whole: owns the item's
// dependencies list, gives the item the number by which shared related
// files tell their holders apart, offers the selection commands of the
// views, and turns the list's changes into the notices the applications
// list and the related-files view expect.
class DependenciesContainer : public AppDependenciesListListener,
                              public std::enable_shared_from_this<DependenciesContainer> {
    struct PassKey { };

public:
    using Item = std::shared_ptr<AppDependencyItem>;

    // Only for an application item, held weakly. Safe on any thread: every
    // container gets a number of its own.
    static std::shared_ptr<DependenciesContainer> initWithAppItem(const std::shared_ptr<AppsContainer>& appItem);
    // For tests that run many cases in one process, once the containers of
    // the earlier cases are gone: the next container is numbered 1 again.
    static void restartNumberingForTesting();
    DependenciesContainer(PassKey, const std::shared_ptr<AppsContainer>& appItem);

    std::shared_ptr<AppItemListener> listener() const { return m_listener.lock(); }
    void setListener(const std::shared_ptr<AppItemListener>& listener) { m_listener = listener; }
    std::shared_ptr<AppItemUserListener> userListener() const { return m_userListener.lock(); }
    void setUserListener(const std::shared_ptr<AppItemUserListener>& listener) { m_userListener = listener; }

    int64_t getUniqueIdentifier() const { return m_uid; }
    std::shared_ptr<AppsContainer> getAppItem() const { return m_appItem.lock(); }
    const std::shared_ptr<AppDependenciesList>& dependenciesList() const { return m_dependenciesList; }

    // Every item of every group, for a complete uninstall.
    void performCompleteRemoveSelection();
    // Selects the service files; the binaries are deselected only with
    // resetPreviousState.
    void performResetSelectionWithResetPreviousState(bool resetPreviousState);
    bool hasItemsForResetSelection() const;
    void addAllItemsTo(const std::shared_ptr<DependenciesContainer>& other, bool withBinaries) const;
    void addFileItem(const std::shared_ptr<DepFileItem>& depItem);
    void addAppDependencyItem(const Item& item);
    void removeAllItemsFrom(const std::shared_ptr<DependenciesContainer>& other);
    void removeAllItemsRemovedByUser();
    bool isAllBinariesInTrash() const;
    int64_t getRemoveState() const;
    void setSelection(bool selected);
    // Selects everything but shared service files; works on the items
    // directly, scan or not.
    void selectWithKeepCommonServiceFiles();
    bool isAllPossibleSelected() const;
    // False while a scan runs.
    bool isCanChangeSelection() const;
    bool isSizeCalculated() const;
    int64_t getTotalSize() const;
    uint64_t getSizeOfDependenciesInRemoveList() const;
    void hasItemsThatCanRemove(bool* canRemove, bool* cantRemove) const;

    void onDepencyItemAdded(const Item& item, const std::shared_ptr<AppDependencyGroup>& group) override;
    void onDepencyItemRemoved(const Item& item, const std::shared_ptr<AppDependencyGroup>& group) override;
    void onDependencyItemsChanged(const ItemsChange& change) override;
    void onDependencyRemoveListChangedIn(const std::shared_ptr<AppDependenciesList>& list) override;
    void onDependenciesListChanged(const std::shared_ptr<AppDependenciesList>& list) override;

private:
    // added: the one file added, when the change is an addition.
    void onItemsChanged(const std::shared_ptr<AppDependencyGroup>& group, const Item& added = nullptr);

    const int64_t m_uid;
    std::weak_ptr<AppsContainer> m_appItem;
    std::shared_ptr<AppDependenciesList> m_dependenciesList;
    std::weak_ptr<AppItemListener> m_listener;
    std::weak_ptr<AppItemUserListener> m_userListener;
};
