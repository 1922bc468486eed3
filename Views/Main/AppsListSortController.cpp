/*
 * Shows the current sort order on a button and offers the orders in a checkable menu. The order
 * itself stays with the delegate, which is asked for it and told of a new choice. Sort numbers 0
 * to 7 tie the parts together: each picks a button label, a menu text and the value a chosen item
 * hands back. The menu is built at its first opening and brought up to date before each showing.
 */
#include "Views/Main/AppsListSortController.h"

#include "Core/ConstStrings.h"
#include "Platform/UI/LiteralTitle.h"
#include "Views/Main/AppsListButtonTitle.h"
#include "Views/Main/AppsListMenuPlacement.h"
#include "Views/Texts/AppsListLocalizable.h"

#include <QAbstractButton>
#include <QMenu>

namespace {

constexpr QChar NoBreakSpace(0x00A0);

} // namespace

AppsListSortController::AppsListSortController(
    AppsListSortMenuControllerDelegate* delegate, QAbstractButton* sortButton, QLabel* imageView)
    : m_delegate(delegate)
    , m_sortButton(sortButton)
    , m_sortButtonImageView(imageView)
{
    // Asks the delegate for its order at once, so the delegate must be able to answer while this
    // object is still being made.
    updateSortButtonTitle();
}

AppsListSortController::~AppsListSortController()
{
    // The menu has no parent widget that would delete it; before the first opening the pointer is
    // null and nothing happens.
    delete m_sortMenu;
}

void AppsListSortController::showSortMenuRelativeToButton(QAbstractButton* button)
{
    buildSortMenu();
    AppsListMenuPlacement::popUpUnderButton(*m_sortMenu, button);
}

void AppsListSortController::updateSortButtonTitle()
{
    if (!m_sortButton || !m_delegate)
        return;
    AppsListButtonTitle::setTitle(
        *m_sortButton, sortButtonTitleForSort(m_delegate->currentSortTypeForSortMenu()) + NoBreakSpace);
}

void AppsListSortController::buildSortMenu()
{
    if (m_sortMenu)
        return;
    m_sortMenu = new QMenu(ConstStrings::undisplayableSortMenuTitle());
    m_newestSortMenuItem = addSortItem(7);
    m_newestSortMenuItemSeparator = m_sortMenu->addSeparator();
    // Names come first, then sizes, then dates, so an item's place in the menu is not its sort
    // number.
    for (int sortType : { 2, 3, 0, 1, 4, 5 })
        addSortItem(sortType);
    m_sortMenu->addSeparator();
    addSortItem(6);
    connect(m_sortMenu, &QMenu::aboutToShow, this, &AppsListSortController::validateMenu);
}

QAction* AppsListSortController::addSortItem(int sortType)
{
    QAction* action = m_sortMenu->addAction(Platform::LiteralTitle::forQt(localizedMenuItemNameOfSort(sortType)));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, sortType] { tryToSetSortType(sortType); });
    return action;
}

void AppsListSortController::validateMenu()
{
    if (!m_sortMenu || !m_delegate)
        return;
    // Items are recognised by their text, so this must go through the same conversion as in
    // addSortItem, and no two orders may share a text.
    const QString current
        = Platform::LiteralTitle::forQt(localizedMenuItemNameOfSort(m_delegate->currentSortTypeForSortMenu()));
    for (QAction* action : m_sortMenu->actions()) {
        if (action->isSeparator())
            continue;
        action->setChecked(!current.isEmpty() && action->text() == current);
        action->setEnabled(true);
    }
    const bool newest = m_delegate->canSortByNewest();
    // Both pointers are set in buildSortMenu together with the menu, so the menu check above
    // covers them.
    m_newestSortMenuItem->setVisible(newest);
    m_newestSortMenuItemSeparator->setVisible(newest);
}

void AppsListSortController::tryToSetSortType(int sortType)
{
    if (m_delegate)
        m_delegate->onSortMenuControllerChangedSortType(sortType);
}

QString AppsListSortController::sortButtonTitleForSort(int sortType)
{
    // Both directions of an order share one label: 4 and 5 give the date label here but two
    // different menu texts.
    switch (sortType) {
    case 0:
    case 1:
        return AppsListLocalizable::sortLabelBySize();
    case 2:
    case 3:
        return AppsListLocalizable::sortLabelByName();
    case 4:
    case 5:
        return AppsListLocalizable::sortLabelByDate();
    case 6:
        return AppsListLocalizable::sortLabelBySelected();
    case 7:
        return AppsListLocalizable::sortLabelByNewest();
    default:
        return QString();
    }
}

QString AppsListSortController::localizedMenuItemNameOfSort(int sortType)
{
    switch (sortType) {
    case 0:
        return AppsListLocalizable::sortMenuBySize_LargeToSmall();
    case 1:
        return AppsListLocalizable::sortMenuBySize_SmallToLarge();
    case 2:
        return AppsListLocalizable::sortMenuByName_AZ();
    case 3:
        return AppsListLocalizable::sortMenuByName_ZA();
    case 4:
        return AppsListLocalizable::sortMenuByDate_NewToOld();
    case 5:
        return AppsListLocalizable::sortMenuByDate_OldToNew();
    case 6:
        return AppsListLocalizable::sortMenuBySelected();
    case 7:
        return AppsListLocalizable::sortMenuByNewest();
    default:
        return QString();
    }
}
