// The applications list's commands: its check boxes and keys, the sort,
// filter and context menus' questions, the selection for removal and the
// commands on the selected item. Part of AppsListVC, kept apart for its
// size.
#include "Views/Main/AppsListVC.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Platform/UI/KeyCodes.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Details/ConcurrentSelectionAlertManager.h"
#include "Views/Main/AppsListItemCommands.h"
#include "Views/Main/AppsListRightPanelTexts.h"
#include "Views/Main/AppsListSkipListMover.h"
#include "Views/Main/AppsListVCHost.h"

#include <QLineEdit>

// ---- Check boxes and keys ----------------------------------------------------

void AppsListVC::checkboxPressed(QWidget* sender)
{
    // A sender that belongs to no row yields no item, and the press then changes nothing.
    const qsizetype row = m_appContainersOutlineView->rowForView(sender);
    const Item item = m_dataDisplayController->appItemAtRowIndex(row);
    if (!item)
        return;
    // The pressed row's item becomes the selected one before any question is asked, so the host's
    // remove status and the commands on the selected item already refer to it.
    setSelectedAppItem(item);
    ConcurrentSelectionAlertManager* manager = m_host ? m_host->concurrentSelectionAlertManager() : nullptr;
    if (manager) {
        // The callbacks hold the list and the item weakly. An answer that arrives after either has
        // gone finds nothing to act on and keeps neither alive.
        const std::weak_ptr<AppsListEntry> weakItem = item;
        QPointer<AppsListVC> self(this);
        manager->processCheckboxSelectionForAppsContainer(
            item,
            [self, weakItem](bool select) {
                if (self && weakItem.lock())
                    self->applySelection(weakItem.lock(), select);
            },
            [weakItem] {
                if (const Item kept = weakItem.lock())
                    kept->dependenciesContainer()->selectWithKeepCommonServiceFiles();
            },
            [weakItem] {
                const Item kept = weakItem.lock();
                if (const auto list = kept ? kept->getDependencies() : nullptr)
                    list->notifyViewModelListenersThatSelectionChanged();
            });
    }
    // This follows the call without waiting for a callback, and it also runs when there is no
    // manager, so the pressed row is selected whatever the answer turns out to be.
    m_appContainersOutlineView->selectRowIndexes({ row }, false);
    m_appContainersOutlineView->scrollRowToVisible(row);
}

void AppsListVC::applySelection(const Item& item, bool select)
{
    // The selection is set first and access is checked afterwards; a refusal below takes it back.
    // Clearing a selection needs no access, so it ends here.
    item->dependenciesContainer()->setSelection(select);
    if (!select)
        return;
    if (DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue()) {
        // With access granted the selection stands. The host is only told about a group whose
        // combined path cannot be removed; any other item needs no notice.
        const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item);
        if (group && !group->canRemoveCombinedPath() && m_host)
            m_host->showFolderWillNotBeRemovedAlertForGroup(group);
        return;
    }
    if (!m_host)
        return;
    const std::weak_ptr<AppsListEntry> weakItem = item;
    // The default requestUserFolderAccess of AppsListVCHost answers false at once, so under a host
    // that doesn't override it the selection made above is undone straight away.
    m_host->requestUserFolderAccess([weakItem](bool granted) {
        const Item kept = weakItem.lock();
        if (!granted && kept)
            kept->dependenciesContainer()->setSelection(false);
    });
}

bool AppsListVC::isActiveAndFirstResponder() const
{
    // The window's focusWidget() keeps naming the outline while another window is active, so
    // isActiveWindow() is needed as well. Without it, keys and menu commands would act on a list
    // in the background.
    const QWidget* topLevel = window();
    return topLevel && topLevel->isActiveWindow() && topLevel->focusWidget() == m_appContainersOutlineView;
}

void AppsListVC::keyPressed(const Platform::Notification& notification)
{
    // The notification is read only for its key code, which doesn't tell where the key was
    // pressed, so the focus check decides whether it concerns this list.
    if (!isActiveAndFirstResponder())
        return;
    const Item item = getSelectedAppItem();
    if (!item)
        return;
    switch (AppNotification::GetKeyCodeFromNotification(notification)) {
    case Platform::KeyCodes::Return: {
        // Return toggles by remove state: 1 becomes deselected, while 0 or any other value becomes
        // selected. A container that can't change its selection is left alone.
        const auto container = item->dependenciesContainer();
        if (container && container->isCanChangeSelection())
            container->setSelection(container->getRemoveState() != 1);
        break;
    }
    case Platform::KeyCodes::RightArrow:
        AppNotification::CreateMakeDependenciesViewActiveNotification();
        break;
    case Platform::KeyCodes::Space: {
        // Only a BaseAppItem has a main bundle to preview. Other items, and bundles with an empty
        // path, ignore the key. The host toggles, so a second press closes the panel.
        const auto base = std::dynamic_pointer_cast<BaseAppItem>(item);
        const auto mainBundle = base ? base->getMainBundleDependencyItem() : nullptr;
        if (mainBundle && !mainBundle->getPath().isEmpty() && m_host)
            m_host->toggleQuickLookForPaths({ mainBundle->getPath() });
        break;
    }
    default:
        break;
    }
}

// ---- Sort, filter and context menu ---------------------------------------------

int AppsListVC::currentSortTypeForSortMenu()
{
    const auto list = currentAppList();
    return list ? list->displaySortType() : 2;
}

void AppsListVC::onSortMenuControllerChangedSortType(int sortType)
{
    // The sort type is stored in the list on screen, not here, so applications and leftovers each
    // keep their own.
    if (const auto list = currentAppList())
        list->setDisplaySortType(sortType);
    // The list shows the new order first; the pane follows.
    updateSortingTellingDelegateOnNextTurn(AppsListContentPresenter::Order::Sort);
}

bool AppsListVC::canSortByNewest()
{
    // The screen test comes first, so the leftovers list is not touched while another screen is
    // shown.
    return isLeftoversOnScreen() && AppsListManager::GetInstance()->getLeftovers()->countOfNewestItems() > 0;
}

void AppsListVC::onFilterControllerChangedFilterState(int state)
{
    // currentFilterSlot() returns a reference to the slot of the list on screen. It must be
    // written before the update, which reads the same slot through filterState().
    currentFilterSlot() = state;
    updateSortingWithCurrentFilters();
}

bool AppsListVC::isSomeItemsSelectedForRemove()
{
    const auto list = currentAppList();
    if (!list)
        return false;
    // Asks the list itself rather than the presented rows, so an item hidden by the filter or
    // search still counts. The order is irrelevant to a yes or no answer, and any state but 0
    // counts.
    for (const Item& item : list->getAppsWithSort(SortType::Unsorted)) {
        if (item->dependenciesContainer() && item->dependenciesContainer()->getRemoveState() != 0)
            return true;
    }
    return false;
}

bool AppsListVC::canUseContextMenuForSelectedItem()
{
    // The question has a side effect: the clicked row, which may differ from the selected one,
    // becomes the selected item, because the menu's commands work on getSelectedAppItem(). A click
    // outside the items keeps the earlier selection.
    const Item item = m_dataDisplayController->appItemAtRowIndex(m_dataDisplayController->clickedRowIndex());
    if (!item)
        return false;
    setSelectedAppItem(item);
    return true;
}

AppsListVC::Item AppsListVC::getItemForContextMenu()
{
    // A leftover item gets no context menu item while the applications are on screen.
    const Item item = getSelectedAppItem();
    if (item && item->isLeftover() && isApplicationsOnScreen())
        return nullptr;
    return item;
}

void AppsListVC::moveItemForContextMenuToSkipList()
{
    AppsListSkipListMover::moveToSkipList(getSelectedAppItem());
}

// ---- Commands of the list --------------------------------------------------------

void AppsListVC::selectAllApplications()
{
    // Items without a container are passed over.
    m_dataDisplayController->iterateAllAppsContainersWithBlock([](const Item& item, bool&) {
        if (item->dependenciesContainer())
            item->dependenciesContainer()->setSelection(true);
    });
}

void AppsListVC::deselectAllApplications()
{
    m_dataDisplayController->iterateAllAppsContainersWithBlock([](const Item& item, bool&) {
        if (item->dependenciesContainer())
            item->dependenciesContainer()->setSelection(false);
    });
}

void AppsListVC::resetAllApplications()
{
    m_dataDisplayController->iterateAllAppsContainersWithBlock([](const Item& item, bool&) {
        if (item->dependenciesContainer())
            item->dependenciesContainer()->performResetSelectionWithResetPreviousState(true);
    });
}

void AppsListVC::selectAllLeftovers()
{
    // selectAllApplications() works on whichever list is shown, so the screen is checked here to
    // keep applications from being selected.
    if (isLeftoversOnScreen())
        selectAllApplications();
}

bool AppsListVC::isAllSelected() const
{
    return m_dataDisplayController->isAllSelected();
}

bool AppsListVC::isAllDeselected() const
{
    return m_dataDisplayController->isAllDeselected();
}

bool AppsListVC::isAppsExists() const
{
    return !m_dataDisplayController->isApplicationsListEmpty() && isApplicationsOnScreen();
}

bool AppsListVC::hasSelectedAppAndFirstResponder() const
{
    return isActiveAndFirstResponder() && getSelectedAppItem();
}

std::shared_ptr<AppDependencyItem> AppsListVC::getMainBundleItemForSelectedApp() const
{
    // The cast of a null item is null too, so one test covers both no selection and an item of
    // another type.
    const auto base = std::dynamic_pointer_cast<BaseAppItem>(getSelectedAppItem());
    return base ? base->getMainBundleDependencyItem() : nullptr;
}

std::shared_ptr<AppDependencyItem> AppsListVC::getAvailableItemForSelectedApp() const
{
    // The main bundle wins; otherwise the first item of the first named group is used. With groups
    // A and B in that order, the result is A's item 0, and if A is empty the result is null: B is
    // not tried.
    if (const auto mainBundle = getMainBundleItemForSelectedApp())
        return mainBundle;
    const Item item = getSelectedAppItem();
    const auto list = item ? item->getDependencies() : nullptr;
    if (!list || list->getCountOfGroups() == 0)
        return nullptr;
    const QStringList names = list->buildOrderedNamesOfGroups();
    const auto first = names.isEmpty() ? nullptr : list->getGroupWithName(names.first());
    return first && first->getCountOfItems() > 0 ? first->getItemWithIndex(0) : nullptr;
}

void AppsListVC::showInFinderSelectedApp()
{
    showInFinderApp(getSelectedAppItem());
}

void AppsListVC::showInFinderApp(const Item& item)
{
    if (const auto base = std::dynamic_pointer_cast<BaseAppItem>(item))
        AppsListItemCommands::revealInFinder(base->getInteractiveURL());
}

void AppsListVC::moveBundlesOfSelectedAppItemToSkipList()
{
    AppsListSkipListMover::moveBundlesToSkipList(getSelectedAppItem());
}

void AppsListVC::revealInFinder()
{
    // The focus test belongs to this command alone; showInFinderSelectedApp() acts without it.
    if (isActiveAndFirstResponder())
        showInFinderSelectedApp();
}

void AppsListVC::getInfo()
{
    if (!isActiveAndFirstResponder())
        return;
    if (const auto item = getAvailableItemForSelectedApp())
        AppsListItemCommands::getInfo(item->getPath());
}

QString AppsListVC::buildRightPanelDescriptionLabel() const
{
    // Both emptiness flags are passed because they differ: the first concerns the rows shown, the
    // second the list before filter and search.
    return AppsListRightPanelTexts::descriptionLabel(isLeftoversOnScreen(),
        m_dataDisplayController->isApplicationsListEmpty(), m_contentPresenter.appsListIsEmpty(), filterState());
}

bool AppsListVC::hasntResultsForNonEmptySearchQuery() const
{
    // With 40 applications and a search that matches none, this is true. It is false when the list
    // itself is empty, or when the query holds only blanks, which searchQuery() trims away.
    return m_dataDisplayController->isApplicationsListEmpty() && !m_contentPresenter.appsListIsEmpty()
        && !searchQuery().isEmpty();
}

void AppsListVC::selectAndShowAtTopApp(const Item& item)
{
    m_dataDisplayController->selectAndShowAtTopItem(item);
}

void AppsListVC::tryToSelectAllApplicationsAfterCleaning()
{
    // Both slots are reset, not just the one on screen, so the other list also opens unfiltered.
    // The slots are written without going through the filter controller, hence the explicit title
    // update at the end. No item's check box is changed here.
    m_appsFilterState = AppsListFilter::All;
    m_leftoverFilterState = AppsListFilter::All;
    updateSortingWithCurrentFilters();
    m_filterController->updateFilterButtonTitle();
}

QWidget* AppsListVC::sortButtonForOverlay() const
{
    return m_sortButton;
}

QWidget* AppsListVC::filterButtonForOverlay() const
{
    return m_filterButton;
}

QWidget* AppsListVC::searchBarForOverlay() const
{
    return m_searchTextField;
}
