#pragma once

#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Details/AppListExtensionsVC.h"
#include "Views/Details/ScanResultInfoViewController.h"
#include "Views/Main/AppsListContentPresenter.h"
#include "Views/Main/AppsListContextMenuController.h"
#include "Views/Main/AppsListDataDisplayController.h"
#include "Views/Main/AppsListFilterController.h"
#include "Views/Main/AppsListSortController.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AppDependencyItem;
class AppsList;
class AppsListEntry;
class AppsListListener;
class AppsListOutlineView;
class AppsListVCHost;
class AppsListVCProtocol;
class AppsListView;
class AppsListFilterCustomButton;
class GenericExtGroup;
class CategorySwitch;
class ColoredView;
class QLabel;
class QLineEdit;
class SpinningProgressIndicator;
class QTimer;
class QToolButton;

namespace Platform {
class DispatchWorkItem;
struct Notification;
} // namespace Platform

// The left half of the applications screen: the category switch, the
// search field with its clear button, the sort and filter buttons, and the
// outline of the applications or the leftovers. It keeps, per screen, the
// selected item, the filter and the scroll position; it re-presents the
// list on every change of list, filter, sort or search (list changes during
// a scan at most about once a second); it answers the keys, menu commands
// and model notifications that concern the list and tells the applications
// screen which item is selected. Main thread only.
class AppsListVC : public QWidget,
                   public CategorySwitchDelegate,
                   public AppsListSortMenuControllerDelegate,
                   public AppsListFilterControllerDelegate,
                   public AppsListDataDisplayControllerDelegate,
                   public AppsListContextMenuControllerDelegate,
                   public ScanResultInfoViewDelegate {
    Q_OBJECT
public:
    using Item = std::shared_ptr<AppsListEntry>;
    using Completion = std::function<void(bool)>;

    static constexpr int SearchBarHeight = 29;
    static constexpr double TableUpdateInterval = 1.0;

    explicit AppsListVC(AppsListVCHost* host, QWidget* parent = nullptr);
    ~AppsListVC() override;

    AppsListVCHost* host() const { return m_host; }
    void setDelegate(AppsListVCProtocol* delegate) { m_delegate = delegate; }
    static QString appItemSelectionDidChangedNotificationName()
    {
        return QStringLiteral("AppItemSelectionDidChangedNotificationName");
    }

    // Set-up and screens.
    void awakeFromNib();
    void showScreenState(unsigned state, Completion completion = {});
    void showScreenState(unsigned state, bool animated, Completion completion);
    static unsigned convertToSwitcherElementTypeFromScreenState(unsigned state) { return state <= 2 ? state : 0; }
    static unsigned convertToScreenStateFromSwitcherElementType(unsigned type) { return type <= 2 ? type : 0; }
    CategorySwitchInterface* activeSwitch() const;
    bool isApplicationsOnScreen() const;
    bool isLeftoversOnScreen() const;
    bool isExtensionsOnScreen() const;
    // The extension groups list shows the group, when it is one of the
    // visible groups.
    void showExtensionGroup(const std::shared_ptr<GenericExtGroup>& group);
    // Made on the first visit of the extensions screen; none before.
    AppListExtensionsVC* appListExtVC() const { return m_appListExtVC; }
    void onScanResultInfoViewSelectedForShowScreenState(unsigned screenState) override;

    // Presentation and selection.
    void updateSortingWithCurrentFilters(AppsListContentPresenter::Order order = AppsListContentPresenter::Order::Sort);
    void reloadAppsTable();
    // The files' selection changed: the list shows it on the next turn of
    // the main queue, once for all the changes until then (a removal takes
    // its files out of the selection one by one).
    void reloadAfterSelectionChange();
    void updateContentWithSelectItem(const Item& item);
    void deselectAllItems() { updateContentWithSelectItem(nullptr); }
    Item getSelectedAppItem() const;
    void setSelectedAppItem(const Item& item);
    AppsListFilterState filterState() const;
    void setFilterState(AppsListFilterState state);
    // The search field's text without the blanks around it.
    QString searchQuery() const;
    std::shared_ptr<AppsList> currentAppList() const;

    // Selection for removal (the commands of the main window and menu).
    void selectAllApplications();
    void deselectAllApplications();
    void resetAllApplications();
    void selectAllLeftovers();
    bool isAllSelected() const;
    bool isAllDeselected() const;
    bool isAppsExists() const;

    // The selected item and the file manager.
    bool hasSelectedAppAndFirstResponder() const;
    std::shared_ptr<AppDependencyItem> getMainBundleItemForSelectedApp() const;
    std::shared_ptr<AppDependencyItem> getAvailableItemForSelectedApp() const;
    void showInFinderSelectedApp();
    void showInFinderApp(const Item& item);
    void moveBundlesOfSelectedAppItemToSkipList();

    // The right-hand pane.
    QString buildRightPanelDescriptionLabel() const;
    bool hasntResultsForNonEmptySearchQuery() const;

    // Single-purpose selections.
    void selectAndShowAtTopApp(const Item& item);
    void tryToSelectAllApplicationsAfterCleaning();

    // The guided tour's areas.
    AppsListOutlineView* getAppsTableForOverlay() const { return m_appContainersOutlineView; }
    QWidget* sortButtonForOverlay() const;
    QWidget* filterButtonForOverlay() const;
    QWidget* searchBarForOverlay() const;

    // The parts, for the screen and for tests.
    AppsListOutlineView* appContainersOutlineView() const { return m_appContainersOutlineView; }
    QLineEdit* searchTextField() const { return m_searchTextField; }
    QToolButton* clearSearchTextButton() const { return m_clearSearchTextButton; }
    AppsListFilterCustomButton* sortButton() const { return m_sortButton; }
    AppsListFilterCustomButton* filterButton() const { return m_filterButton; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    AppsListView* appsListView() const { return m_appsListView; }
    AppsListContentPresenter& contentPresenter() { return m_contentPresenter; }
    AppsListDataDisplayController* dataDisplayController() const { return m_dataDisplayController.get(); }
    AppsListContextMenuController* contextMenuController() const { return m_contextMenuController.get(); }
    AppsListSortController* sortMenuController() const { return m_sortMenuController.get(); }
    AppsListFilterController* filterController() const { return m_filterController.get(); }
    // How long list changes are held together (1 s; tests shorten it).
    void setTableUpdateInterval(double seconds) { m_tableUpdateInterval = seconds; }
    // Whether the list still owes a showing of its own: a change held back
    // for the interval, the reload after a change of the files' selection,
    // or the word of the selected item to the delegate. Tests wait for none.
    bool isUpdateDueForTesting() const;

    // CategorySwitchDelegate
    void onCategorySwitch(CategorySwitchInterface* categorySwitch, unsigned selectedType) override;
    // AppsListSortMenuControllerDelegate
    int currentSortTypeForSortMenu() override;
    void onSortMenuControllerChangedSortType(int sortType) override;
    bool canSortByNewest() override;
    // AppsListFilterControllerDelegate
    AppsListVC* applicationsListViewController() override { return this; }
    int currentFilterStateForFilterController() override { return filterState(); }
    void onFilterControllerChangedFilterState(int filterState) override;
    bool isSomeItemsSelectedForRemove() override;
    // AppsListDataDisplayControllerDelegate
    void checkboxPressed(QWidget* sender) override;
    void onOutlineViewSelectionDidChange(AppsListDataDisplayController* controller) override;
    void onOutlineViewSelectionIsChanging(AppsListDataDisplayController* controller) override;
    // AppsListContextMenuControllerDelegate
    AppsListOutlineView* getOutlineViewForContextMenu() override { return m_appContainersOutlineView; }
    bool canUseContextMenuForSelectedItem() override;
    Item getItemForContextMenu() override;
    void moveItemForContextMenuToSkipList() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class ListForwarder;
    friend class ListForwarder;

    void buildViews();
    void layoutViews();
    void observeNotifications();
    void onSearchControlDidChanged();
    // A representation after which the delegate hears of the selected item
    // on a turn of its own (tellDelegateOfSelectionOnNextTurn).
    void updateSortingTellingDelegateOnNextTurn(AppsListContentPresenter::Order order);
    void clearSearchTextPressed();
    bool isTextFieldInFocus() const;
    void selectRowAtIndex(qsizetype row);
    void tellDelegateOfSelectionOnNextTurn();
    void tellDelegateOfSelection();
    // Every word to the delegate goes through here, so that the list knows
    // which item the right-hand pane shows.
    void tellDelegate(const Item& item);
    bool isShownByDelegate(const Item& item) const;
    // The work on the next turn of the main queue, once however often asked
    // before it runs; the flag says it is on its way.
    void onNextTurnOnce(bool AppsListVC::*pending, void (AppsListVC::*work)());
    // A moment after the last presentation, the list not shown is sorted
    // for a switch to it, once its items have stopped changing.
    void sortOtherListAhead();
    // While the first scan's queues search and the main thread waits for
    // them, the views of the first list's rows are made one on each turn.
    void startMakingViewsAhead();
    void keyPressed(const Platform::Notification& notification);
    void updateAppsTableView();
    void updateTableViewAndSendNotification();
    void checkListGlobalStatus();
    void saveScrollPosition();
    void restoreScrollPositionIfNoSelected();
    void switchToExtensions();
    void switchToList(unsigned type);
    void prepareForRescan();
    void scanFinished();
    void turnOnSelectedFilterAndSelectRowForFile(const Platform::Notification& notification);
    void showAndSelectLeftovers();
    void revealInFinder();
    void getInfo();
    bool isActiveAndFirstResponder() const;
    void applySelection(const Item& item, bool select);
    double& currentContentOffset();
    AppsListFilterState& currentFilterSlot();
    const AppsListFilterState& currentFilterSlot() const;

    AppsListVCHost* m_host;
    AppsListVCProtocol* m_delegate = nullptr;
    AppsListView* m_appsListView = nullptr;
    AppsListOutlineView* m_appContainersOutlineView = nullptr;
    QLineEdit* m_searchTextField = nullptr;
    QToolButton* m_clearSearchTextButton = nullptr;
    AppsListFilterCustomButton* m_sortButton = nullptr;
    QLabel* m_sortByImageView = nullptr;
    AppsListFilterCustomButton* m_filterButton = nullptr;
    QWidget* m_switchViewContainer = nullptr;
    SpinningProgressIndicator* m_progressIndicator = nullptr;
    ColoredView* m_searchSeparator = nullptr;
    QWidget* m_searchBar = nullptr;
    CategorySwitch* m_switchVC = nullptr;
    QPointer<AppListExtensionsVC> m_appListExtVC;
    AppsListContentPresenter m_contentPresenter;
    std::unique_ptr<AppsListDataDisplayController> m_dataDisplayController;
    std::unique_ptr<AppsListContextMenuController> m_contextMenuController;
    std::unique_ptr<AppsListSortController> m_sortMenuController;
    std::unique_ptr<AppsListFilterController> m_filterController;
    std::shared_ptr<AppsListListener> m_listListener;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
    std::shared_ptr<Platform::DispatchWorkItem> m_pendingTableUpdate;
    bool m_selectionReloadPending = false;
    QTimer* m_sortAheadTimer = nullptr;
    // While a search reloads, the delegate hears of the selection on the next
    // turn of the main queue, once, so that the typed letter shows first.
    bool m_deferSelectionNotice = false;
    QTimer* m_selectionNoticeTimer = nullptr;
    // The item the delegate was last told of (none told yet: not told).
    std::weak_ptr<AppsListEntry> m_itemShownByDelegate;
    bool m_delegateWasTold = false;
    // The outline's own selection changes while the list reloads it are
    // not the user's.
    bool m_isReloadingOutline = false;
    Item m_selectedAppItemNormal;
    Item m_selectedAppItemLeftover;
    double m_contentOffsetAppItemNormal = 0;
    double m_contentOffsetAppItemLeftover = 0;
    AppsListFilterState m_appsFilterState = AppsListFilter::All;
    AppsListFilterState m_leftoverFilterState = AppsListFilter::All;
    bool m_needToSelectFirstItemIfNothingSelected = false;
    QDateTime m_lastTableUpdate;
    // A reload has shown applications: until then the end of a scan shows
    // them at once.
    bool m_hasShownApplications = false;
    double m_tableUpdateInterval = TableUpdateInterval;
    bool m_awakeFromNibInitially = true;
};
