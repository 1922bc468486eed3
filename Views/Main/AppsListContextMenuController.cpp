/*
 * Fills and runs the menu of a secondary click on the applications list. The outline calls
 * menuNeedsUpdate() to rebuild the menu for the item the delegate reports; the menu's aboutToShow
 * signal then settles which commands are enabled and selects the clicked row. A chosen command
 * asks the delegate for the item again and acts through its dependencies container,
 * AppsListItemCommands or the delegate. The delegate is a plain pointer, not owned here, and must
 * stay valid while the menu is in use.
 */
#include "Views/Main/AppsListContextMenuController.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/NSFileManagerUtils.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/SingleAppItem.h"
#include "Platform/UI/LiteralTitle.h"
#include "Views/Main/AppsListItemCommands.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Texts/AppsListLocalizable.h"

#include <QMenu>

namespace {

// Selection items are hidden while no scan runs and the home folder cannot
// be read: selecting would ask for access first.
bool selectionHidden(const AppsListEntry& item)
{
    // Without a container nothing is hidden. A container that can't change its selection at the
    // moment keeps the items visible as well.
    const auto container = item.dependenciesContainer();
    return container && container->isCanChangeSelection()
        && !DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue();
}

} // namespace

AppsListContextMenuController::AppsListContextMenuController(AppsListContextMenuControllerDelegate* delegate)
    : m_delegate(delegate)
    , m_contextMenu(new QMenu)
{
    if (AppsListOutlineView* outline = m_delegate ? m_delegate->getOutlineViewForContextMenu() : nullptr) {
        outline->setMenu(m_contextMenu);
        outline->setMenuNeedsUpdate([this](QMenu& menu) { menuNeedsUpdate(menu); });
    }
    connect(m_contextMenu, &QMenu::aboutToShow, this, [this] {
        validateMenuItems();
        menuWillOpen();
    });
}

AppsListContextMenuController::~AppsListContextMenuController()
{
    // The menu was made without a parent, so it has to be deleted here; its actions go with it.
    delete m_contextMenu;
}

// Clears the menu passed in but adds to m_contextMenu, so the two must be the same.
void AppsListContextMenuController::menuNeedsUpdate(QMenu& menu)
{
    menu.clear();
    // clear() deletes the actions the menu owns, so the pointer is reset before any early return,
    // or validateMenuItems() would use a dead action.
    m_selectServiceFilesItem = nullptr;
    // Asked before the item is fetched, because this question also makes the clicked row's item
    // the selected one.
    if (!m_delegate || !m_delegate->canUseContextMenuForSelectedItem())
        return;
    const auto item = m_delegate->getItemForContextMenu();
    if (!item)
        return;
    if (item->isLeftover())
        addLeftoverSelectionItem(item);
    else
        addApplicationItems(item);
    addItem(AppsListLocalizable::lookUp(item->displayName()), &AppsListContextMenuController::lookUpApp);
    if (!item->isLeftover())
        m_contextMenu->addSeparator();
    addItem(AppsListLocalizable::addToSkipList(item->displayName()),
        &AppsListContextMenuController::moveToSkipListClickedRow);
}

void AppsListContextMenuController::addLeftoverSelectionItem(const std::shared_ptr<AppsListEntry>& item)
{
    const auto container = item->dependenciesContainer();
    QAction* selection = nullptr;
    // A leftover offers one of two commands: deselect in state 1, otherwise select if its
    // dependencies hold something removable. With neither, no action is added and the pointer
    // stays null.
    if (container && container->getRemoveState() == 1) {
        selection = addItem(AppsListLocalizable::deselectItem(), &AppsListContextMenuController::deselectClickedRow);
    } else {
        bool canRemove = false;
        if (const auto list = item->getDependencies())
            list->hasItemsThatCanRemove(&canRemove, nullptr);
        if (canRemove)
            selection = addItem(
                AppsListLocalizable::selectForRemovalItem(), &AppsListContextMenuController::selectClickedRow);
    }
    if (selection)
        selection->setVisible(!selectionHidden(*item));
}

void AppsListContextMenuController::addApplicationItems(const std::shared_ptr<AppsListEntry>& item)
{
    m_selectServiceFilesItem = addItem(
        AppsListLocalizable::selectServiceFilesOfItem(), &AppsListContextMenuController::selectServiceFilesForRemoval);
    // Hidden together with the command above it rather than left out, so that no stray line heads
    // the menu.
    QAction* separator = m_contextMenu->addSeparator();
    const bool hidden = selectionHidden(*item);
    m_selectServiceFilesItem->setVisible(!hidden);
    separator->setVisible(!hidden);
    bool finderItems = false;
    // A single application gets the Finder commands without a check; a group only when its common
    // path is set and exists, where a symbolic link counts by itself, even with its target gone.
    if (std::dynamic_pointer_cast<SingleAppItem>(item)) {
        addItem(AppsListLocalizable::launch(item->displayName()), &AppsListContextMenuController::launchSelectedApp);
        finderItems = true;
    } else if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item)) {
        finderItems = !group->commonPath().isEmpty()
            && NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(group->commonPath());
    }
    if (finderItems) {
        addItem(AppsListLocalizable::revealItem(), &AppsListContextMenuController::revealInFinderButtonPressed);
        addItem(AppsListLocalizable::getInfoOfItem(), &AppsListContextMenuController::getInfoButtonPressed);
    }
}

QAction* AppsListContextMenuController::addItem(const QString& title, void (AppsListContextMenuController::*command)())
{
    QAction* action = m_contextMenu->addAction(Platform::LiteralTitle::forQt(title));
    // The menu owns the action, so the next rebuild removes both it and this connection.
    connect(action, &QAction::triggered, this, command);
    return action;
}

void AppsListContextMenuController::menuWillOpen()
{
    AppsListOutlineView* outline = m_delegate ? m_delegate->getOutlineViewForContextMenu() : nullptr;
    // The clicked row replaces the selection instead of joining it; with no clicked row the
    // selection is left alone.
    if (outline && m_delegate->getItemForContextMenu() && outline->clickedRow() >= 0)
        outline->selectRowIndexes({ outline->clickedRow() }, false);
}

void AppsListContextMenuController::validateMenuItems()
{
    // Null for a leftover or an empty menu, which have no such command.
    if (!m_selectServiceFilesItem)
        return;
    const auto item = m_delegate ? m_delegate->getItemForContextMenu() : nullptr;
    const auto container = item ? item->dependenciesContainer() : nullptr;
    // Only a container that reports nothing to reset disables the command; an item without a
    // container leaves it enabled.
    m_selectServiceFilesItem->setEnabled(!container || container->hasItemsForResetSelection());
}

void AppsListContextMenuController::deselectClickedRow()
{
    const auto item = m_delegate ? m_delegate->getItemForContextMenu() : nullptr;
    if (item && item->dependenciesContainer())
        item->dependenciesContainer()->setSelection(false);
}

void AppsListContextMenuController::selectClickedRow()
{
    const auto item = m_delegate ? m_delegate->getItemForContextMenu() : nullptr;
    if (item && item->dependenciesContainer())
        item->dependenciesContainer()->setSelection(true);
}

void AppsListContextMenuController::selectServiceFilesForRemoval()
{
    const auto item = m_delegate ? m_delegate->getItemForContextMenu() : nullptr;
    if (item && item->dependenciesContainer())
        item->dependenciesContainer()->performResetSelectionWithResetPreviousState(true);
}

void AppsListContextMenuController::launchSelectedApp()
{
    if (m_delegate)
        AppsListItemCommands::launch(m_delegate->getItemForContextMenu());
}

void AppsListContextMenuController::revealInFinderButtonPressed()
{
    // The cast gives null both for no item and for an item that isn't a BaseAppItem, and the
    // command then does nothing.
    const auto item
        = std::dynamic_pointer_cast<BaseAppItem>(m_delegate ? m_delegate->getItemForContextMenu() : nullptr);
    if (item)
        AppsListItemCommands::revealInFinder(item->getInteractiveURL());
}

void AppsListContextMenuController::getInfoButtonPressed()
{
    const auto item
        = std::dynamic_pointer_cast<BaseAppItem>(m_delegate ? m_delegate->getItemForContextMenu() : nullptr);
    // getInfo() is given a path, which only a file URL can supply; other URLs are ignored.
    if (item && item->getInteractiveURL().isLocalFile())
        AppsListItemCommands::getInfo(item->getInteractiveURL().toLocalFile());
}

void AppsListContextMenuController::lookUpApp()
{
    if (const auto item = m_delegate ? m_delegate->getItemForContextMenu() : nullptr)
        AppsListItemCommands::lookUp(item->displayName());
}

void AppsListContextMenuController::moveToSkipListClickedRow()
{
    // The delegate moves the item it holds; here it is only checked that there is one.
    if (m_delegate && m_delegate->getItemForContextMenu())
        m_delegate->moveItemForContextMenuToSkipList();
}
