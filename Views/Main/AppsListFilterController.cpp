/*
 * Turns a filter number into a button title, a menu entry and a call to the delegate. Menu choices
 * and filter commands meet in setCurrentCategoryFilterState, which retitles the button and then
 * passes the number on. The current number is not stored here but asked of the delegate whenever
 * updateFilterButtonTitle or rebuildMenu needs it.
 */
#include "Views/Main/AppsListFilterController.h"

#include "Core/ConstStrings.h"
#include "Platform/UI/LiteralTitle.h"
#include "Views/Main/AppsListButtonTitle.h"
#include "Views/Main/AppsListMenuPlacement.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Texts/AppsListLocalizable.h"

#include <QAbstractButton>
#include <QMenu>

AppsListFilterController::AppsListFilterController(
    AppsListFilterControllerDelegate* delegate, QAbstractButton* filterButton)
    : m_delegate(delegate)
    , m_filterButton(filterButton)
    , m_filterMenu(new QMenu(ConstStrings::undisplayableFilterMenuTitle()))
{
}

AppsListFilterController::~AppsListFilterController()
{
    // The menu is made without a parent, so no parent object deletes it.
    delete m_filterMenu;
}

void AppsListFilterController::updateFilterButtonTitle()
{
    if (m_filterButton && m_delegate)
        AppsListButtonTitle::setTitle(
            *m_filterButton, localizedNameOfFilter(m_delegate->currentFilterStateForFilterController()));
}

QString AppsListFilterController::localizedNameOfFilter(int filterState) const
{
    switch (filterState) {
    case 0: {
        // Filter 0 has two names, depending on what the list shows; without a delegate or a list
        // it takes the one for remains.
        AppsListVC* list = m_delegate ? m_delegate->applicationsListViewController() : nullptr;
        return list && list->isApplicationsOnScreen() ? AppsListLocalizable::filterAllApplications()
                                                      : AppsListLocalizable::filterAllRemains();
    }
    case 1:
        return AppsListLocalizable::filterLargeAndOld();
    default:
        return AppsListLocalizable::filterSelected();
    }
}

void AppsListFilterController::setFilterState(int filterState)
{
    if (filterState == 1)
        filterLargeAndOldPressed();
    else if (filterState == 0)
        filterAllPressed();
    else
        filterSelectedPressed();
}

void AppsListFilterController::setCurrentCategoryFilterState(int filterState)
{
    // The title comes from the argument, not from the delegate, which is told of the change only
    // afterwards.
    if (m_filterButton)
        AppsListButtonTitle::setTitle(*m_filterButton, localizedNameOfFilter(filterState));
    if (m_delegate)
        m_delegate->onFilterControllerChangedFilterState(filterState);
}

void AppsListFilterController::showContextMenu()
{
    rebuildMenu();
    AppsListMenuPlacement::popUpUnderButton(*m_filterMenu, m_filterButton);
}

void AppsListFilterController::rebuildMenu()
{
    // Clearing first keeps entries from piling up between openings; without a delegate the menu
    // stays empty.
    m_filterMenu->clear();
    if (!m_delegate)
        return;
    const int current = m_delegate->currentFilterStateForFilterController();
    const auto add = [this, current](int filterState) {
        QAction* action = m_filterMenu->addAction(Platform::LiteralTitle::forQt(localizedNameOfFilter(filterState)));
        action->setCheckable(true);
        action->setChecked(current == filterState);
        connect(action, &QAction::triggered, this, [this, filterState] { setCurrentCategoryFilterState(filterState); });
    };
    add(0);
    add(1);
    // Filter 2 is offered only while something is selected for removal; setFilterState does not
    // make this check.
    if (m_delegate->isSomeItemsSelectedForRemove())
        add(2);
}
