/*
 * Carries a selection out in the main window. Each request starts again from the shared
 * application delegate and goes through the main window and its applications screen to the list,
 * so no pointer to a view is kept between calls. A null at a step ends the walk: showing a screen
 * then answers false, and selecting does nothing.
 */
#include "Views/Main/AutoSelectByDmgWindowInteractor.h"

#include "Model/Extensions/GenericExtItem.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/WindowController.h"

namespace {

ApplicationsVC* applicationsScreen()
{
    const WindowController* window = AppDelegate::getMainWindowCtrlOfShared();
    return window ? window->getApplicationsVC() : nullptr;
}

AppsListVC* applicationsList()
{
    const ApplicationsVC* screen = applicationsScreen();
    return screen ? screen->appsListVC() : nullptr;
}

} // namespace

void AutoSelectByDmgWindowInteractor::install()
{
    // The factory makes a new interactor per call; as the class holds no state, instances are
    // interchangeable.
    setFactory([] { return std::make_shared<AutoSelectByDmgWindowInteractor>(); });
}

void AutoSelectByDmgWindowInteractor::showScreen(unsigned screenState, std::function<void(bool shown)> completion)
{
    AppsListVC* list = applicationsList();
    if (!list) {
        // Without a list the answer is given at once, inside this call.
        completion(false);
        return;
    }
    // The answer comes on a later turn, also when the screen shows already.
    list->showScreenState(screenState,
        [completion](bool shown) { Platform::dispatchAsyncMain([completion, shown] { completion(shown); }); });
}

void AutoSelectByDmgWindowInteractor::selectApp(const std::shared_ptr<AppsListEntry>& item)
{
    if (AppsListVC* list = applicationsList())
        list->selectAndShowAtTopApp(item);
}

void AutoSelectByDmgWindowInteractor::selectExtension(const std::shared_ptr<GenericExtItem>& item)
{
    AppsListVC* list = applicationsList();
    if (!list || !item)
        return;
    // The item's group in the groups list, then the item in the pane.
    list->showExtensionGroup(item->extGroup());
    // The list was reached through this same screen, so only the pane is tested.
    if (AppDepExtensionsVC* pane = applicationsScreen()->appDepExtensionsVC())
        pane->scrollToMakeVisibleAndSelectItem(item);
}
