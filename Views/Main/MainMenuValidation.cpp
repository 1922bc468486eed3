// The main menu's validation: which items are enabled, checked, shown and
// how they are titled, just before their menu opens or their keys act.

#include "Views/Main/MainMenuDelegate.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Platform/UI/LiteralTitle.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/MainMenuEditCommands.h"
#include "Views/Main/RemoveFromNotificationWindow.h"
#include "Views/Main/WindowController.h"
#include "Views/Texts/MainMenuLocalizable.h"

#include <QAction>
#include <QApplication>

namespace {

constexpr unsigned kApplicationsScreen = 0;
constexpr unsigned kLeftoversScreen = 1;
constexpr unsigned kExtensionsScreen = 2;

// Writes only when the title differs, so an unchanged title causes no update. The item holds the
// converted text, so that form is the one compared.
void setTitle(QAction& item, const QString& title)
{
    const QString text = Platform::LiteralTitle::forQt(title);
    if (item.text() != text)
        item.setText(text);
}

void setChecked(QAction& item, bool checked)
{
    if (item.isChecked() != checked)
        item.setChecked(checked);
}

void setVisible(QAction& item, bool visible)
{
    if (item.isVisible() != visible)
        item.setVisible(visible);
}

} // namespace

bool MainMenuDelegate::isReviewShown() const
{
    const ApplicationsVC* screen = applicationsVC();
    return screen && screen->selectedFilesVC();
}

bool MainMenuDelegate::isUserFolderAccessible()
{
    return DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue();
}

// Asks in a fixed order, and the first part that knows the item decides. Edit commands come before
// the sheet check, so they also work on text fields inside a sheet; actions outside m_commandItems
// are enabled at once. The handled flag is needed because a returned true alone could mean either
// an enabled item or one the group does not know.
bool MainMenuDelegate::validateMenuItem(QAction& item)
{
    bool enabled = false;
    if (m_editCommands->validate(item, enabled))
        return enabled;
    if (std::find(m_commandItems.begin(), m_commandItems.end(), &item) == m_commandItems.end())
        return true;

    // A sheet on the main window holds every command back, Quit included.
    if (WindowController* controller = mainWindowCtrl()) {
        if (Platform::ModalRunner::shared()->isShowingSheet(controller->window()))
            return false;
    }
    // These three settings are made whichever command item is being validated, not only for the
    // items they name.
    setVisible(*checkForUpdatesMenuItem, true);
    checkForUpdatesMenuItem->setChecked(false);
    setVisible(*M1P4_showRateMenuItem, false);

    if (&item == M6P1_closeButtonMenuItem || &item == M6P2_minimizerButtonMenuItem
        || &item == M6P3_fullScreenActionMenuItem)
        return validateWindowItem(item);
    bool handled = false;
    const bool screenItem = validateScreenItem(item, handled);
    if (handled)
        return screenItem;
    const bool selectionItem = validateSelectionItem(item, handled);
    if (handled)
        return selectionItem;
    return true;
}

bool MainMenuDelegate::validateWindowItem(QAction& item)
{
    if (&item == M6P1_closeButtonMenuItem)
        return !m_windowMiniaturized;
    // Only the wording is set here, from the active window; without one it offers to enter full
    // screen. Whether the item is enabled is settled below, together with Minimize.
    if (&item == M6P3_fullScreenActionMenuItem) {
        const QWidget* key = QApplication::activeWindow();
        setTitle(item,
            key && key->isFullScreen() ? MainMenuLocalizable::exitFullScreen()
                                       : MainMenuLocalizable::enterFullScreen());
    }
    // Minimize and full screen need either the main window to be key with its screen present, or
    // the fast remove window to be key.
    if (isMainWindowKey() && applicationsVC())
        return true;
    return isFastRemoveWindowKey();
}

// The items that act on the lists and screens of the main window.
bool MainMenuDelegate::validateScreenItem(QAction& item, bool& handled)
{
    // Claimed in advance so that each branch can simply return its answer; the last lines take the
    // claim back.
    handled = true;
    ApplicationsVC* screen = applicationsVC();
    const bool review = isReviewShown();
    // Without a screen the applications state is assumed, so the titles get their applications
    // wording; the check marks below require a screen as well.
    const unsigned state = screen ? screen->screenState() : kApplicationsScreen;
    AppsListVC* list = screen ? screen->appsListVC() : nullptr;

    if (&item == M2P1_refreshMenuItem || &item == M2P2_uninstallApplicationMenuItem
        || &item == M2P3_resetApplicationMenuItem || &item == M5P2_resetApplicationsMenuItem) {
        const bool possible = mainWindowCtrl() && !review && isUserFolderAccessible();
        // Refresh, uninstall and the single reset share this one condition. The item for all
        // applications also needs a list with applications in it, and is hidden on the other
        // screens.
        if (&item != M5P2_resetApplicationsMenuItem)
            return possible;
        setVisible(item, state == kApplicationsScreen);
        setTitle(item, MainMenuLocalizable::resetAllApplications());
        return possible && list && list->isAppsExists();
    }
    if (&item == M4P1_showApplicationsMenuItem || &item == M4P2_showLeftoversMenuItem
        || &item == M4P7_showExtensionsMenuItem) {
        const unsigned shows = &item == M4P1_showApplicationsMenuItem ? kApplicationsScreen
            : &item == M4P2_showLeftoversMenuItem                     ? kLeftoversScreen
                                                                      : kExtensionsScreen;
        // The screen test matters for Applications: without a screen, state is 0, equal to that
        // item's number, and it would be ticked.
        setChecked(item, screen && state == shows);
        return screen && !review;
    }
    if (&item == M4_showScanResultsMenuItem) {
        setChecked(item, screen && screen->scanResultsVisible());
        return screen && !review && isUserFolderAccessible();
    }
    if (&item == M4P3_allApplicationsMenuItem || &item == M4P4_largeAndOldMenuItem
        || &item == M4P5_selectedApplicationsMenuItem) {
        // On the leftovers screen the first and third filter speak of remains; the large-and-old
        // item keeps its title.
        const bool leftovers = state == kLeftoversScreen;
        if (&item == M4P3_allApplicationsMenuItem)
            setTitle(item, leftovers ? MainMenuLocalizable::allRemains() : MainMenuLocalizable::allApplications());
        if (&item == M4P5_selectedApplicationsMenuItem)
            setTitle(
                item, leftovers ? MainMenuLocalizable::selectedRemains() : MainMenuLocalizable::selectedApplications());
        // The filters are numbered 0, 1 and 2 in the order of the items, so at most one of the
        // three matches filterState().
        const int filter = &item == M4P3_allApplicationsMenuItem ? 0 : &item == M4P4_largeAndOldMenuItem ? 1 : 2;
        setChecked(item, list && list->filterState() == filter);
        return screen && !review && state != kExtensionsScreen;
    }
    if (&item == editFindFindMenuItem)
        return screen && !review && state != kExtensionsScreen;
    // The screen and its state are tested first, so the uncached access check is reached only on
    // the applications screen.
    if (&item == howToUseThisFeatureMenuItem)
        return screen && state == kApplicationsScreen
            && DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue()
            && !screen->isRemoveSelectedFilesViewVisible();
    handled = false;
    return true;
}

// The Select menu and the items that act on the selected item.
bool MainMenuDelegate::validateSelectionItem(QAction& item, bool& handled)
{
    handled = true;
    ApplicationsVC* screen = applicationsVC();
    const bool review = isReviewShown();
    const unsigned state = screen ? screen->screenState() : kApplicationsScreen;
    AppsListVC* list = screen ? screen->appsListVC() : nullptr;

    if (&item == M5P1_selectAllMenuItem) {
        // Set ahead of the early returns, so that a disabled item is worded for the current screen
        // too.
        setTitle(item,
            state == kLeftoversScreen        ? MainMenuLocalizable::selectAllRemains()
                : state == kExtensionsScreen ? MainMenuLocalizable::selectAllExtensions()
                                             : MainMenuLocalizable::selectAllApplications());
        // list is null whenever screen is, so past this point screen can be dereferenced; the same
        // holds in the deselect branch.
        if (!list || review || !isUserFolderAccessible())
            return false;
        if (state != kExtensionsScreen)
            return !list->isAllSelected();
        const AppDepExtensionsVC* outline = screen->appDepExtensionsVC();
        const auto group = outline ? outline->currentGroup() : nullptr;
        // With 3 of 5 selectable extensions selected the item is enabled, with 5 of 5 it is not.
        // With no current group it stays enabled, whereas Deselect All is then disabled.
        return !group || group->countOfSelectedItems() < group->countOfCanBeSelectedItems();
    }
    if (&item == M5P3_deselectAllMenuItem) {
        if (!list)
            return false;
        // On the extensions screen only the group's count decides; a shown review blocks
        // deselecting on the other screens alone.
        if (state == kExtensionsScreen) {
            const AppDepExtensionsVC* outline = screen->appDepExtensionsVC();
            const auto group = outline ? outline->currentGroup() : nullptr;
            return group && group->countOfSelectedItems() > 0;
        }
        return !list->isAllDeselected() && !review;
    }
    // One selected item in any of these places is enough: the application list, the dependencies,
    // the review, the fast remove window or the extensions. A place that does not exist at the
    // moment is passed over.
    if (&item == M2P4_revealInFinderMenuItem || &item == M2P5_getInfoPressedMenuItem) {
        if (list && list->hasSelectedAppAndFirstResponder())
            return true;
        if (screen && screen->appDependenciesVC() && screen->appDependenciesVC()->hasSelectedDependency())
            return true;
        if (screen && screen->selectedFilesVC() && screen->selectedFilesVC()->hasSelectedAppAndFirstResponder())
            return true;
        const auto fastRemove = fastRemoveCtrl();
        if (fastRemove && fastRemove->isFirstResponderAndHasSelectedItem())
            return true;
        return screen && screen->appDepExtensionsVC() && screen->appDepExtensionsVC()->hasSelectedExtensions();
    }
    handled = false;
    return true;
}
