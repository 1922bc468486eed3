// The applications list's presentation and selection: representing the
// list on every change of list, filter, sort or search, reloading the
// outline with the selected item kept, and telling the applications screen
// which item is selected. Part of AppsListVC, kept apart for its size.
#include "Views/Main/AppsListVC.h"

#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Main/AppicationRowView.h"
#include "Views/Main/AppsListVCHost.h"
#include "Views/Main/AppsListVCProtocol.h"

#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <utility>

// ---- Presentation and selection ---------------------------------------------

void AppsListVC::updateSortingWithCurrentFilters(AppsListContentPresenter::Order order)
{
    m_contentPresenter.representList(currentAppList(), filterState(), searchQuery(), order);
    if (m_contentPresenter.filteredAppsListIsEmpty())
        setSelectedAppItem(nullptr);
    if (const Item selected = getSelectedAppItem();
        selected && !m_contentPresenter.visibleAppsListTreeContains(selected))
        setSelectedAppItem(nullptr);
    if (m_needToSelectFirstItemIfNothingSelected) {
        m_needToSelectFirstItemIfNothingSelected = false;
        if (!getSelectedAppItem())
            setSelectedAppItem(m_contentPresenter.firstFilteredAppItem());
    }
    reloadAppsTable();
    m_sortMenuController->updateSortButtonTitle();
    // Not in the frame of this presentation, nor between keystrokes.
    m_sortAheadTimer->start();
}

void AppsListVC::sortOtherListAhead()
{
    const auto manager = AppsListManager::GetInstance();
    const auto applications = manager->getList();
    const auto leftovers = manager->getLeftovers();
    // While a change waits for the interval, or sizes still come in, the
    // order would not last.
    if (m_pendingTableUpdate || !applications || !leftovers || applications->isHasAppsThatSearchDependencies()
        || leftovers->isHasAppsThatSearchDependencies())
        return;
    m_contentPresenter.sortAhead(isApplicationsOnScreen() ? leftovers : applications);
}

void AppsListVC::reloadAppsTable()
{
    // Whatever asked for it, a reload counts against the interval of the
    // model's changes.
    m_lastTableUpdate = QDateTime::currentDateTimeUtc();
    {
        // The outline keeps the row numbers it had selected, whatever items
        // they show now; the item this list holds decides below.
        const QScopedValueRollback reloading(m_isReloadingOutline, true);
        m_dataDisplayController->showDataOfPresenter(m_contentPresenter);
    }
    if (!m_dataDisplayController->isApplicationsListEmpty())
        m_hasShownApplications = true;
    const Item selected = getSelectedAppItem();
    if (selected && m_dataDisplayController->applicationsListContainsItem(selected)) {
        QWidget* topLevel = window();
        const bool searchHadFocus = isTextFieldInFocus();
        const QPointer<QWidget> focused = topLevel ? topLevel->focusWidget() : nullptr;
        m_dataDisplayController->selectItem(selected);
        // The item may have landed on the row the outline kept selected:
        // then the outline saw no change, yet it is a new selection.
        if (!m_selectionNoticeTimer->isActive() && !isShownByDelegate(selected))
            onOutlineViewSelectionDidChange(m_dataDisplayController.get());
        if (searchHadFocus) {
            m_searchTextField->setFocus();
            m_searchTextField->end(false);
        } else if (focused && focused->window() == topLevel) {
            focused->setFocus();
        }
        return;
    }
    // No row stays highlighted for an item that is not selected.
    if (m_appContainersOutlineView->selectedRow() >= 0) {
        {
            const QScopedValueRollback reloading(m_isReloadingOutline, true);
            m_appContainersOutlineView->deselectAll();
        }
        selectRowAtIndex(-1);
        m_dataDisplayController->reloadUnselectedRowViews();
    }
    tellDelegate(nullptr);
}

void AppsListVC::tellDelegate(const Item& item)
{
    m_itemShownByDelegate = item;
    m_delegateWasTold = true;
    if (m_delegate)
        m_delegate->appsListVCSelectedAppItem(this, item, filterState(), isLeftoversOnScreen());
}

bool AppsListVC::isShownByDelegate(const Item& item) const
{
    return m_delegateWasTold && m_itemShownByDelegate.lock() == item;
}

void AppsListVC::onNextTurnOnce(bool AppsListVC::*pending, void (AppsListVC::*work)())
{
    if (std::exchange(this->*pending, true))
        return;
    QPointer<AppsListVC> self(this);
    Platform::DispatchQueue::main()->async([self, pending, work] {
        if (!self)
            return;
        self->*pending = false;
        (self.data()->*work)();
    });
}

void AppsListVC::reloadAfterSelectionChange()
{
    onNextTurnOnce(&AppsListVC::m_selectionReloadPending, &AppsListVC::reloadAppsTable);
}

bool AppsListVC::isUpdateDueForTesting() const
{
    return m_pendingTableUpdate || m_selectionReloadPending || m_selectionNoticeTimer->isActive();
}

bool AppsListVC::isTextFieldInFocus() const
{
    return m_searchTextField->hasFocus() || (window() && window()->focusWidget() == m_searchTextField);
}

void AppsListVC::updateContentWithSelectItem(const Item& item)
{
    setSelectedAppItem(item);
    reloadAppsTable();
    m_sortMenuController->updateSortButtonTitle();
}

AppsListVC::Item AppsListVC::getSelectedAppItem() const
{
    return isApplicationsOnScreen() ? m_selectedAppItemNormal : m_selectedAppItemLeftover;
}

void AppsListVC::setSelectedAppItem(const Item& item)
{
    (isApplicationsOnScreen() ? m_selectedAppItemNormal : m_selectedAppItemLeftover) = item;
    if (m_host)
        m_host->updateRemoveStatus();
}

AppsListFilterState AppsListVC::filterState() const
{
    return currentFilterSlot();
}

void AppsListVC::setFilterState(AppsListFilterState state)
{
    m_filterController->setFilterState(state);
}

QString AppsListVC::searchQuery() const
{
    // As a search field does: the blanks around the text are no part of
    // what is looked for, and blanks alone look for nothing.
    return m_searchTextField->text().trimmed();
}

std::shared_ptr<AppsList> AppsListVC::currentAppList() const
{
    const auto manager = AppsListManager::GetInstance();
    return isApplicationsOnScreen() ? manager->getList() : manager->getLeftovers();
}

double& AppsListVC::currentContentOffset()
{
    return isApplicationsOnScreen() ? m_contentOffsetAppItemNormal : m_contentOffsetAppItemLeftover;
}

AppsListFilterState& AppsListVC::currentFilterSlot()
{
    return isLeftoversOnScreen() ? m_leftoverFilterState : m_appsFilterState;
}

const AppsListFilterState& AppsListVC::currentFilterSlot() const
{
    return isLeftoversOnScreen() ? m_leftoverFilterState : m_appsFilterState;
}

void AppsListVC::onSearchControlDidChanged()
{
    m_clearSearchTextButton->setHidden(m_searchTextField->text().isEmpty());
    m_needToSelectFirstItemIfNothingSelected = true;
    // A search changes neither the items nor their order: only which pass.
    updateSortingTellingDelegateOnNextTurn(AppsListContentPresenter::Order::KeepIfUnchanged);
}

void AppsListVC::updateSortingTellingDelegateOnNextTurn(AppsListContentPresenter::Order order)
{
    const bool deferred = std::exchange(m_deferSelectionNotice, true);
    updateSortingWithCurrentFilters(order);
    m_deferSelectionNotice = deferred;
}

void AppsListVC::clearSearchTextPressed()
{
    m_searchTextField->clear();
    onSearchControlDidChanged();
}

void AppsListVC::onOutlineViewSelectionDidChange(AppsListDataDisplayController* controller)
{
    if (m_isReloadingOutline)
        return;
    const qsizetype row = controller->selectedRowIndex();
    const Item item = controller->appItemAtRowIndex(row);
    setSelectedAppItem(item);
    if (m_deferSelectionNotice)
        tellDelegateOfSelectionOnNextTurn();
    else
        tellDelegate(item);
    selectRowAtIndex(row);
    m_appContainersOutlineView->setFocus(Qt::OtherFocusReason);
    controller->reloadUnselectedRowViews();
    if (m_host)
        m_host->updateRemoveStatus();
}

void AppsListVC::tellDelegateOfSelectionOnNextTurn()
{
    // A timer rather than a queued call: it comes once the loop has handled
    // what is waiting (the list's painting among it), in a turn of its own.
    if (!m_selectionNoticeTimer->isActive())
        m_selectionNoticeTimer->start();
}

void AppsListVC::tellDelegateOfSelection()
{
    // What is selected by now, which a later change may have made another
    // item or none.
    tellDelegate(m_dataDisplayController->appItemAtRowIndex(m_dataDisplayController->selectedRowIndex()));
}

void AppsListVC::onOutlineViewSelectionIsChanging(AppsListDataDisplayController* controller)
{
    if (!m_isReloadingOutline)
        selectRowAtIndex(controller->selectedRowIndex());
}

void AppsListVC::selectRowAtIndex(qsizetype row)
{
    auto& center = Platform::NotificationCenter::defaultCenter();
    if (row < 0) {
        AppicationCellView::setOneClickUninstallAppItem(nullptr);
        center.post(appItemSelectionDidChangedNotificationName());
        return;
    }
    auto* rowView = qobject_cast<AppicationRowView*>(m_appContainersOutlineView->rowViewAtRow(row, false));
    AppicationCellView* cell = rowView ? rowView->cellView() : nullptr;
    if (!cell)
        return;
    setSelectedAppItem(cell->appItem());
    cell->onSelectedAppItemDidChanged();
    cell->wasSelected();
    center.post(appItemSelectionDidChangedNotificationName());
}

