/*
 * Builds the tour's slides from the widgets of the applications screen and passes them to
 * MultitabOverlayVC, which shows them one at a time. The widgets are looked up once, at
 * construction, except the results view, which is fetched through a callback. The record that the
 * tour was shown lives in the user defaults and is set by showOverlayOnView(), while the switch
 * for coming up by itself is held in memory only.
 */
#include "Views/Dialogs/HowToUseAppOverlayVC.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Dialogs/AppSearchResultTabOverlayVC.h"
#include "Views/Dialogs/ApplicationsTabOverlayVC.h"
#include "Views/Dialogs/DragAndDropToUninstallOverlayVC.h"
#include "Views/Dialogs/ExtensionsTabOverlayVC.h"
#include "Views/Dialogs/PreviewSummaryScanResultsTabOverlayVC.h"
#include "Views/Dialogs/RemainsTabOverlayVC.h"
#include "Views/Dialogs/SelectApplicationTabOverlayVC.h"
#include "Views/Dialogs/ShowApplicationsListControlsTabOverlayVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/BottomBarVC.h"

#include <QPushButton>

namespace {

// Returns a reference to one static variable, so that the getter and the setter below share it. It
// starts as true in every run of the program.
bool& showsByItselfFlag()
{
    static bool shows = true;
    return shows;
}

} // namespace

// makeSlides() is static because it runs before the base class is constructed, when no member may
// be used yet.
HowToUseAppOverlayVC::HowToUseAppOverlayVC(ApplicationsVC* controller)
    : MultitabOverlayVC(makeSlides(controller))
{
}

QList<std::shared_ptr<OverlayVC>> HowToUseAppOverlayVC::makeSlides(ApplicationsVC* controller)
{
    // Each lookup falls back to null when the part before it is missing. Even a null controller
    // therefore yields the full set of slides, which the base class needs, as it asserts that the
    // list is not empty.
    AppsListVC* list = controller ? controller->appsListVC() : nullptr;
    CategorySwitchInterface* categories = list ? list->activeSwitch() : nullptr;
    BottomBarVC* bottomBar = controller ? controller->bottomBarVC() : nullptr;
    const auto element = [categories](unsigned screenState) -> QWidget* {
        return categories ? categories->switchElementContainerViewFor(screenState) : nullptr;
    };

    auto applications = std::make_shared<ApplicationsTabOverlayVC>();
    // The numbers are screen states of the category switch, not page positions: the first three
    // pages use states 0, 2 and 1 in that order.
    applications->setTabHeaderView(element(0));
    auto extensions = std::make_shared<ExtensionsTabOverlayVC>();
    extensions->setTabHeaderView(element(2));
    auto remains = std::make_shared<RemainsTabOverlayVC>();
    remains->setTabHeaderView(element(1));
    auto summary = std::make_shared<PreviewSummaryScanResultsTabOverlayVC>();
    summary->setController(controller);
    // The callback can outlive the screen, so it holds a QPointer and returns null once the screen
    // is gone.
    const QPointer<ApplicationsVC> screen(controller);
    summary->setShowResultsViewGettingBlock(
        [screen]() -> QWidget* { return screen ? screen->getShowResultsViewForOverlay() : nullptr; });
    auto controls = std::make_shared<ShowApplicationsListControlsTabOverlayVC>();
    auto select = std::make_shared<SelectApplicationTabOverlayVC>();
    auto searchResult = std::make_shared<AppSearchResultTabOverlayVC>();
    // Without a list these setters are not called at all, so the slides keep their initial inputs.
    if (list) {
        controls->setSortButton(list->sortButtonForOverlay());
        controls->setFilterButton(list->filterButtonForOverlay());
        controls->setSearchFieldView(list->searchBarForOverlay());
        select->setAppsListTable(list->getAppsTableForOverlay());
    }
    if (controller)
        searchResult->setRightPanelView(controller->getRightPanelForOverlay());
    if (bottomBar)
        searchResult->setRemoveButton(bottomBar->getRemoveButtonForOverlay());

    // The order here is the order of the pages, and so of the dots.
    const QList<std::shared_ptr<BriskoBaseOverlayVC>> withList { applications, extensions, remains, summary, controls,
        select, searchResult };
    for (const auto& slide : withList)
        slide->setAppsListView(list);
    // Copied into a list of the common base type so that the last slide can join. That slide is
    // not given the applications list, so it is appended after the loop: 7 + 1 = 8 pages.
    QList<std::shared_ptr<OverlayVC>> slides(withList.begin(), withList.end());
    slides.append(std::make_shared<DragAndDropToUninstallOverlayVC>());
    return slides;
}

bool HowToUseAppOverlayVC::hasEverBeenShown()
{
    return Platform::UserDefaults::standardUserDefaults().objectForKey(hasEverBeenShownKey()).toBool();
}

void HowToUseAppOverlayVC::setHasEverBeenShown(bool shown)
{
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    defaults.setObject(hasEverBeenShownKey(), shown);
    defaults.synchronize();
}

bool HowToUseAppOverlayVC::showsByItself()
{
    return showsByItselfFlag();
}

void HowToUseAppOverlayVC::setShowsByItselfForTesting(bool shows)
{
    showsByItselfFlag() = shows;
}

void HowToUseAppOverlayVC::showOverlayOnView(QWidget* target, bool animated)
{
    // Only this two-argument form sets the flag here; the one-argument form is inherited unchanged
    // from MultitabOverlayVC.
    MultitabOverlayVC::showOverlayOnView(target, animated);
    setHasEverBeenShown(true);
}
