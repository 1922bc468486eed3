// The commands of the extensions outline: its menus, keys and file commands.
#include "Views/Details/AppDepExtensionsVC.h"

#include "Core/AppNotification.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Network/PromoManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/LiteralTitle.h"
#include "Platform/UI/Widgets/FileInfoWindow.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Details/AppDepExtensionsCellView.h"
#include "Views/Dialogs/QuickLookController.h"
#include "Views/Main/AppsListMenuPlacement.h"
#include "Core/ConstStrings.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QApplication>
#include <QMenu>
#include <QUrl>

using Platform::OutlineItem;

namespace {

// The sorts of the sort menu, in its order; -1 is a separator.
constexpr int32_t kSortMenuOrder[] = { GenericExtGroup::SortByNewest, -1, GenericExtGroup::SortBySizeLargeToSmall,
    GenericExtGroup::SortBySizeSmallToLarge, GenericExtGroup::SortByNameAZ, GenericExtGroup::SortByNameZA, -1,
    GenericExtGroup::SortBySelected, GenericExtGroup::SortByState, GenericExtGroup::SortByKind };

// Hands back the new action so that callers can still hide it, make it checkable or attach data.
// The menu is the connection's context object, so the callback is dropped along with the menu. The
// title goes through LiteralTitle::forQt, and validateSortMenu relies on that when it compares
// texts.
QAction* addMenuAction(QMenu& menu, const QString& title, const std::function<void()>& action)
{
    QAction* added = menu.addAction(Platform::LiteralTitle::forQt(title));
    QObject::connect(added, &QAction::triggered, &menu, action);
    return added;
}

} // namespace

// ---- Paths -------------------------------------------------------------------------

bool AppDepExtensionsVC::isActiveOutline() const
{
    // The window must be active and the outline itself must hold the focus; focus in a child or
    // neighbouring widget counts as inactive.
    return window() && window()->isActiveWindow() && QApplication::focusWidget() == m_outlineView;
}

// Yields the path for the reveal and info commands, or a null string if the selected row is
// neither an extension nor a dependency. Callers test isNull() before they act, so a new kind of
// row needs its own branch here.
QString AppDepExtensionsVC::pathForSelectedItem() const
{
    const OutlineItem item = selectedOutlineItem();
    if (const auto extItem = item.as<GenericExtItem>()) {
        // A sandboxed login item is represented by its main application. For other extensions the
        // cast gives null or the flag is false, and the executable path is used.
        const auto loginItem = std::dynamic_pointer_cast<LoginItemExtItem>(extItem);
        return loginItem && loginItem->isSandboxedLoginItem() ? loginItem->mainAppPath() : extItem->executablePath();
    }
    if (const auto dependency = item.as<ExtensionDependencyItem>())
        return dependency->path();
    return {};
}

// Differs from pathForSelectedItem in one case: a sandboxed login item is previewed by its own
// executable path instead of the main application's.
QString AppDepExtensionsVC::quickLookPathForSelectedItem() const
{
    const OutlineItem item = selectedOutlineItem();
    if (const auto extItem = item.as<GenericExtItem>())
        return extItem->executablePath();
    if (const auto dependency = item.as<ExtensionDependencyItem>())
        return dependency->path();
    return {};
}

QString AppDepExtensionsVC::getSelectedExtensionsPathIfKeyWindowAndFirstResponder() const
{
    return isActiveOutline() ? pathForSelectedItem() : QString();
}

// Depends on focus as well as on selection: a selected row in an outline without focus gives
// false, because the path then comes back null.
bool AppDepExtensionsVC::hasSelectedExtensions() const
{
    return !getSelectedExtensionsPathIfKeyWindowAndFirstResponder().isNull();
}

void AppDepExtensionsVC::revealInFinderMenuItemPressed()
{
    const QString path = pathForSelectedItem();
    if (!path.isNull())
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(path) });
}

void AppDepExtensionsVC::getInfoMenuItemPressed()
{
    const QString path = pathForSelectedItem();
    if (!path.isNull())
        Platform::FileInfoWindow::showInfoForPath(path);
}

void AppDepExtensionsVC::quickLook()
{
    const QString path = quickLookPathForSelectedItem();
    if (path.isNull())
        return;
    QuickLookController::sharedQuickLookController()->setFileItemsByPaths({ path });
    QuickLookController::showPreviewPanel();
}

void AppDepExtensionsVC::lookUpMenuItemPressed()
{
    if (const auto item = selectedOutlineItem().as<GenericExtItem>())
        PromoManager::GetInstance()->openGoogleWithSearchRequest(item->name());
}

// Goes by the clicked row, whereas the file commands read the selection. menuNeedsUpdate selects
// the clicked row, which keeps the two in step while the context menu is open.
void AppDepExtensionsVC::addToSkipListMenuItemPressed()
{
    const auto item = itemAtRow(m_outlineView->clickedRow());
    const auto skipList = ExtManager::sharedManager()->skipList();
    if (item && skipList)
        skipList->addExtItem(item);
}

// ---- Keys and switching --------------------------------------------------------------

void AppDepExtensionsVC::keyPressed(const Platform::Notification& notification)
{
    // Keys arrive as a notification, so this check is what keeps a Space or Return meant for
    // another view from acting on the selected extension.
    if (!isActiveOutline())
        return;
    switch (AppNotification::GetExtKeyCodeFromNotification(notification)) {
    case SpaceKeyCode:
        quickLook();
        break;
    case ReturnKeyCode:
        selectForRemovalWithKeyPressed();
        break;
    case CommandReturnKeyCode:
        enableDisable();
        break;
    default:
        break;
    }
}

// Runs the cell's own button handler, so the key and the menu command take the same path as a
// click on that button.
void AppDepExtensionsVC::enableDisable()
{
    const qsizetype row = m_outlineView->selectedRow();
    const auto item = itemAtRow(row);
    if (!item || !item->canBeDisabled())
        return;
    refreshCellOfRow(row, [](AppDepExtensionsCellView& cell) { cell.enabledButtonPressed(nullptr); });
}

void AppDepExtensionsVC::applicationWillBecomeActive()
{
    // The block runs later, when the controller may be gone, hence the QPointer. Marking the
    // groups does not need the controller and happens either way; the displayed group is checked
    // after the marking, and only if the controller still exists.
    const QPointer<AppDepExtensionsVC> self(this);
    Platform::DispatchQueue::main()->async([self] {
        ExtManager::sharedManager()->extGroups()->markAllGroupsAsNeededToCheckRemovedItems();
        if (self && self->m_extGroup)
            self->m_extGroup->checkRemovedItems();
    });
}

// ---- The context menu ------------------------------------------------------------------

void AppDepExtensionsVC::menuNeedsUpdate(QMenu& menu)
{
    using L = ExtensionsLocalizable;
    // The menu is filled anew on each call; without this the entries would pile up.
    menu.clear();
    const qsizetype clicked = m_outlineView->clickedRow();
    // The file, look-up and enable commands read the selected row, so the selection has to follow
    // the click. A click outside the rows gives a negative index, which keeps the selection and
    // leaves the menu empty.
    if (clicked >= 0)
        m_outlineView->selectRow(clicked);
    const OutlineItem item = clicked >= 0 ? m_outlineView->itemAtRow(clicked) : OutlineItem();
    // Creates the three entries in any case and then shows or hides them together, so an extension
    // without an executable path still gets them, but hidden.
    const auto addFileCommands = [this, &menu](bool shown) {
        for (QAction* action : { addMenuAction(menu, L::revealItem(), [this] { revealInFinderMenuItemPressed(); }),
                 addMenuAction(menu, L::getInfo(), [this] { getInfoMenuItemPressed(); }),
                 addMenuAction(menu, L::quickLook(), [this] { quickLook(); }) })
            action->setVisible(shown);
    };
    if (item.is<ExtensionDependencyItem>()) {
        addFileCommands(true);
        return;
    }
    const auto extItem = item.as<GenericExtItem>();
    if (!extItem)
        return;
    // The row number is captured by value, so this command stays with the row for which the menu
    // was built.
    addMenuAction(menu, extItem->isSelected() ? L::deselectItem() : L::selectItem(), [this, clicked] {
        changeSelectionOfItemAtRow(clicked);
    })->setVisible(extItem->isCanBeSelected());
    if (extItem->canBeDisabled())
        addMenuAction(menu, extItem->isEnabled() ? L::disableItem() : L::enableItem(), [this] { enableDisable(); });
    menu.addSeparator();
    addFileCommands(!extItem->executablePath().isNull());
    const bool skippable = extItem->canBeAddedToSkipList();
    addMenuAction(menu, L::lookUpName(extItem->name()), [this] { lookUpMenuItemPressed(); });
    menu.addSeparator()->setVisible(skippable);
    addMenuAction(menu, L::addToSkipListName(extItem->displayName()), [this] {
        addToSkipListMenuItemPressed();
    })->setVisible(skippable);
}

// ---- The sort menu ----------------------------------------------------------------------

void AppDepExtensionsVC::buildSortMenu()
{
    m_sortMenu = new QMenu(ConstStrings::undisplayableSortMenuTitle());
    for (const int32_t sort : kSortMenuOrder) {
        if (sort < 0) {
            QAction* separator = m_sortMenu->addSeparator();
            // Only the first separator is kept, the one right after SortByNewest in
            // kSortMenuOrder, because validateSortMenu hides it together with that sort. Moving
            // another separator to the front of the order would tie the wrong line to it.
            if (!m_sortNewestMenuItemSeparator)
                m_sortNewestMenuItemSeparator = separator;
            continue;
        }
        QAction* action = addMenuAction(*m_sortMenu, nameOfSort(sort), [this, sort] { setGroupSortType(sort); });
        action->setCheckable(true);
        action->setData(sort);
    }
    connect(m_sortMenu, &QMenu::aboutToShow, this, [this] { validateSortMenu(); });
}

void AppDepExtensionsVC::validateSortMenu()
{
    if (!m_sortMenu)
        buildSortMenu();
    const int32_t current = m_extGroup ? m_extGroup->sortType() : -1;
    for (QAction* action : m_sortMenu->actions()) {
        if (action->isSeparator())
            continue;
        const int32_t sort = action->data().toInt();
        const bool offered = m_extGroup && m_extGroup->isValidSort(sort);
        // Compares titles rather than sort values, so the current name needs the same forQt
        // conversion that addMenuAction applied, and the names of the sorts must differ from one
        // another.
        action->setChecked(action->text() == Platform::LiteralTitle::forQt(nameOfSort(current)));
        action->setVisible(offered);
        action->setEnabled(offered);
        if (sort == GenericExtGroup::SortByNewest && m_sortNewestMenuItemSeparator)
            m_sortNewestMenuItemSeparator->setVisible(offered);
    }
}

void AppDepExtensionsVC::sortButtonPressed()
{
    // Has to come first: the menu is built on first use, and this call creates it before popup()
    // needs it.
    validateSortMenu();
    // Below the lower left corner of the button, a little to its left.
    const QPoint origin = m_sortButton->mapToGlobal(QPoint(-30, m_sortButton->height() + 5));
    m_sortMenu->popup(origin);
}

void AppDepExtensionsVC::setGroupSortType(int32_t sort)
{
    if (!m_extGroup)
        return;
    // The button title is derived from the sort stored in the group, so the group must be changed
    // before the title is refreshed.
    m_extGroup->setSortType(sort);
    applySorting();
    updateSortButtonTitle();
}

void AppDepExtensionsVC::updateSortButtonTitle()
{
    const int32_t sort = m_extGroup ? m_extGroup->sortType() : -1;
    m_sortButton->setTitle(localizedSortButtonTitleForSort(sort) + QChar(0x00A0));
    layoutSubviews();
}
