/*
 * Builds the main screen's widgets and passes events between them. The list reports its selection,
 * scans and screen state here; the code stores what it needs and sets flags on the right-hand
 * pane's container controller. The review before removal is made afresh for each opening, inside a
 * clipping widget, and a non-null m_removeDialogVC means that one is open. Sheets, slides and
 * timers answer later, so their callbacks hold guarded, weak or shared pointers. Construction
 * order matters: the container controller comes first, then the pane and the bars, then the list.
 */
#include "Views/Main/ApplicationsVC.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Views/Dialogs/AccessUserFolderVC.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/TrashManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Clock.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/ConcurrentSelectionAlertManager.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Details/SelectedFilesVCPresenterFromApp.h"
#include "Views/Dialogs/HowToUseAppOverlayVC.h"
#include "Views/Dialogs/QuickLookController.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Main/DragAndDropRemoveDialogInfo.h"
#include "Views/Main/DropAppToUninstallView.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Main/SplitViewWithDivider.h"
#include "Views/Main/ToolBarVC.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Texts/DialogsLocalizable.h"
#include "Views/Texts/KnowledgeBaseUpdateDialogLocalizable.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The category starts at warning level, so the info line about the review stays silent until a
// logging rule enables it.
Q_LOGGING_CATEGORY(lcApplications, "brisko.applications-screen", QtWarningMsg)

} // namespace

ApplicationsVC::ApplicationsVC(QWidget* parent)
    : QWidget(parent)
{
    awakeFromNib();
}

ApplicationsVC::~ApplicationsVC()
{
    // Pending tries of the tour are cancelled before the widgets they would use go away.
    for (const auto& timer : m_howToUseAppOverlayTimers)
        timer->invalidate();
    // The observers capture this screen as a bare pointer, so they must be gone before its members
    // are.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    // The page is shared and may outlive this screen; its delegate pointer must not.
    if (m_overlayVC)
        m_overlayVC->setDelegate(nullptr);
    // The right-hand pane takes a screen it does not show out of its
    // container, so the screens handed to it are deleted here.
    m_dependenciesContainerController.reset();
    // The container controller is gone by now and holds neither screen. Deleting a child widget
    // also takes it out of its parent, so Qt does not delete it a second time; the extensions
    // screen may be null, which delete accepts.
    delete m_appDependenciesVC;
    delete m_appDepExtensionsVC;
}

void ApplicationsVC::awakeFromNib()
{
    // A second run would build another set of widgets and register the observers twice.
    if (m_isInited)
        return;
    m_isInited = true;
    m_needShowAlertAboutKnowledgeBaseUpdated = false;
    // The window is looked up at each call, because this widget may not be inside one yet while it
    // is being constructed.
    m_concurrentSelectionAlertManager
        = std::make_unique<ConcurrentSelectionAlertManager>([this]() -> QObject* { return window(); });
    m_splitView = new SplitViewWithDivider(this);
    m_appsListContainer = new QWidget(m_splitView);
    m_appsDependenciesContainer = new QWidget(m_splitView);
    m_splitView->addWidget(m_appsListContainer);
    m_splitView->addWidget(m_appsDependenciesContainer);
    // Extra width goes to the right-hand pane; the list keeps its own when the window grows.
    m_splitView->setStretchFactor(0, 0);
    m_splitView->setStretchFactor(1, 1);
    m_appsListContainer->setMinimumWidth(300);
    m_appsDependenciesContainer->setMinimumWidth(520);

    // This must exist before addApplicationsViews(), which hands it the pane and creates the list,
    // whose first reports already go through it.
    m_dependenciesContainerController
        = std::make_unique<AppDependenciesContainerController>(m_appsDependenciesContainer);
    m_dependenciesContainerController->setController(this);
    addApplicationsViews();

    auto& center = Platform::NotificationCenter::defaultCenter();
    // The three observers share one token, so the destructor's single removeObserver() call covers
    // them.
    center.addObserver(m_observerToken, AppNotification::KnowledgeBaseUpdatedNotificationName(),
        [this](const Platform::Notification&) { onKnowledgeBaseUpdatedNotify(); });
    center.addObserver(m_observerToken, AppNotification::ShowApplicationsAndRescanNotificationName(),
        [this](const Platform::Notification&) { showApplicationsFromRequestRescanNotification(); });
    center.addObserver(m_observerToken, AppNotification::DiskAccessChangedNotificationName(),
        [this](const Platform::Notification&) { updateRequestAccessUserFolderView(); });
    // The first check is made by hand, since the notification tells of later changes.
    updateRequestAccessUserFolderView();
}

void ApplicationsVC::updateRequestAccessUserFolderView()
{
    // Access is asked afresh, not from the cache, since this runs when it may just have changed.
    // Denied, granted, granted again gives one rescan: the first call sets the flag, the second
    // clears it and rescans, the third finds it clear.
    if (DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue()) {
        removeAccessUserFolderView();
        if (m_needRescanWhenUserFolderAccessible) {
            // Cleared before the rescan starts, so a call that comes back in here does not start
            // another.
            m_needRescanWhenUserFolderAccessible = false;
            AppsListManager::GetInstance()->rescanForced();
        }
        return;
    }
    m_needRescanWhenUserFolderAccessible = true;
    addAccessUserFolderView();
}

AccessUserFolderVC* ApplicationsVC::accessUserFolderVC() const
{
    return m_accessUserFolderVC;
}

void ApplicationsVC::addAccessUserFolderView()
{
    // Repeated denials reuse the screen already made. It is handed over hidden, and before the
    // flag that asks for it, so the controller has a screen by the time it is told to show one.
    if (!m_accessUserFolderVC) {
        m_accessUserFolderVC = new AccessUserFolderVC(m_appsDependenciesContainer);
        m_accessUserFolderVC->hide();
    }
    m_dependenciesContainerController->setAccessUserFolderVC(m_accessUserFolderVC);
    m_dependenciesContainerController->setShouldShowGrantAccess(true);
}

void ApplicationsVC::removeAccessUserFolderView()
{
    // The reverse of adding: the controller stops showing the screen and forgets it before it is
    // deleted.
    m_dependenciesContainerController->setShouldShowGrantAccess(false);
    m_dependenciesContainerController->setAccessUserFolderVC(nullptr);
    if (m_accessUserFolderVC) {
        // Its own notification may be what brought us here.
        m_accessUserFolderVC->hide();
        m_accessUserFolderVC->deleteLater();
        // The guarded pointer would turn null by itself only once the deletion has run. Clearing
        // it now makes a following addAccessUserFolderView() create a new screen instead of
        // reusing the dying one.
        m_accessUserFolderVC = nullptr;
    }
}

void ApplicationsVC::requestUserFolderAccess(std::function<void(bool granted)> completion)
{
    addAccessUserFolderView();
    const QPointer<AccessUserFolderVC> screen = m_accessUserFolderVC;
    // The panel's own answer is ignored: closing it with a folder chosen does not prove that the
    // home folder can be read, so the completion hears a fresh check.
    screen->showOpenPanelWithCompletion([completion = std::move(completion)](bool) {
        if (completion)
            completion(DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue());
    });
}

void ApplicationsVC::addApplicationsViews()
{
    // The list tells the pane and the bars from its first moment on.
    m_appDependenciesVC = new AppDependenciesVC(m_appsDependenciesContainer);
    m_appDependenciesVC->hide();
    m_toolBarVC = new ToolBarVC(this);
    m_bottomBarVC = new BottomBarVC(this);
    // The list receives this screen as its host in the constructor and may call it from there,
    // before setDelegate().
    m_appsListVC = new AppsListVC(this, m_appsListContainer);
    m_appsListVC->setDelegate(this);

    auto* listLayout = new QVBoxLayout(m_appsListContainer);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_appsListVC);
    m_appDependenciesVC->setController(this);
    m_dependenciesContainerController->setAppDependenciesVC(m_appDependenciesVC);
    m_dependenciesContainerController->updateAsync();

    m_toolBarVC->setController(this);
    // The category switch comes from the list, so the tool bar can take it only after the list
    // exists.
    m_toolBarVC->setSwitchVC(m_appsListVC->activeSwitch());
    m_bottomBarVC->setDelegate(this);
    m_bottomBarVC->setController(this);
    m_dropAppToUninstallView = new DropAppToUninstallView(m_splitView->geometry(), this);
    layoutBars();
}

// Places the parts by hand. In a window of 1000 by 700 the tool bar takes y 0 to 40, the split
// view 600 pixels from y 40, and the bottom bar starts at y 640. Below a height of 100 the split
// view gets 0, not a negative height.
void ApplicationsVC::layoutBars()
{
    m_toolBarVC->setGeometry(0, 0, width(), kToolBarHeight);
    m_bottomBarVC->setGeometry(0, height() - kBottomBarHeight, width(), kBottomBarHeight);
    const QRect split(0, kToolBarHeight, width(), qMax(0, height() - kToolBarHeight - kBottomBarHeight));
    // Read before the new geometry is set, which would hide that the split view had no widths yet.
    // Later layouts skip setSizes(), so a divider the user has moved is not reset.
    const bool first = m_splitView->geometry().width() <= 0 || m_splitView->sizes().value(0) <= 0;
    m_splitView->setGeometry(split);
    // At a width of 1000 this gives 380 to the list and 619 to the pane, with one pixel between
    // them.
    if (first)
        m_splitView->setSizes({ kListWidth, qMax(0, split.width() - kListWidth - 1) });
    if (m_dropAppToUninstallView) {
        m_dropAppToUninstallView->setGeometry(split);
        m_dropAppToUninstallView->raise();
    }
    m_toolBarVC->raise();
    m_bottomBarVC->raise();
}

void ApplicationsVC::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutBars();
    // layoutBars() does not know the review, so an open one gets its size here. The dialog is
    // resized without being moved, because a slide may be changing its position.
    if (m_clipView) {
        m_clipView->setGeometry(0, kToolBarHeight, width(), qMax(0, height() - kToolBarHeight));
        if (m_removeDialogVC)
            m_removeDialogVC->resize(m_clipView->size());
    }
}

void ApplicationsVC::setScreenState(unsigned state)
{
    // The new state is stored before the tour is tried, since the tour refuses to open unless the
    // state is 0. Setting the same state again tries nothing.
    const bool changed = state != m_screenState;
    m_screenState = state;
    if (changed)
        showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(false, true);
}

void ApplicationsVC::onScreenStateUpdateFinished()
{
    updateShouldShowEmptySelectionState();
}

void ApplicationsVC::onScanStarted()
{
    m_dependenciesContainerController->setShouldShowScanningState(true);
    m_dependenciesContainerController->setShouldShowScanResults(true);
    // Each scan restarts the time that the tour's time check measures from.
    m_scanStartTime = Platform::Clock::shared()->now();
    showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(true, true);
}

void ApplicationsVC::onScanFinished()
{
    // The scan results flag stays set, so the summary can follow the scanning state. The tour is
    // then tried without the time check: a scan of one second does not have to reach the three
    // second minimum.
    m_dependenciesContainerController->setShouldShowScanningState(false);
    showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(false, false);
}

void ApplicationsVC::appsListVCSelectedAppItem(
    AppsListVC*, const std::shared_ptr<AppsListEntry>& item, int filterState, bool isLeftover)
{
    // The pane must have the item first, because the empty-selection flag is worked out from what
    // the pane holds.
    m_appDependenciesVC->setSelectedAppItem(item, filterState, isLeftover);
    updateShouldShowEmptySelectionState();
    m_dependenciesContainerController->updateStateForced();
}

void ApplicationsVC::updateShouldShowEmptySelectionState()
{
    // For extensions the flag is set whatever the pane holds; for applications and leftovers it is
    // set only without a selected item. A state above 2 leaves it as it was.
    if (m_screenState == 2)
        m_dependenciesContainerController->setShouldShowEmptySelectionState(true);
    else if (m_screenState < 2)
        m_dependenciesContainerController->setShouldShowEmptySelectionState(!m_appDependenciesVC->selectedAppItem());
}

void ApplicationsVC::bottomBarRemoveButtonPressed(BottomBarVC*, QObject*)
{
    showSelectedFilesVCWithSpecificRemoveInfo(
        TrashManager::sharedInstance()->buildCurrentSelectionSpecificRemoveInfo(), {});
}

void ApplicationsVC::showSelectedFilesVCWithSpecificRemoveInfo(
    const std::shared_ptr<SpecificRemoveInfo>& info, std::function<void(bool)> completion)
{
    forcedShowSelectedFilesVCWithSpecificRemoveInfo(info, std::move(completion));
}

void ApplicationsVC::showSelectedFilesVCWithDragAndDropInfo(
    const std::shared_ptr<DragAndDropRemoveDialogInfo>& info, bool animated, std::function<void(bool)> completion)
{
    const auto request = info ? info->buildSpecificRemoveInfoWithOnlyNewApps(false) : nullptr;
    // With nothing to remove the completion hears false before an open review is touched, so an
    // empty drop does not close it.
    if (!request || request->calculateDependencyInfo().count == 0) {
        if (completion)
            completion(false);
        return;
    }
    // The choice travels inside the request, where the method that opens the review reads it.
    request->setDisplayRemoveDialogAnimated(animated);
    // This close is not forced. If the open review refuses, it stays, and the call below answers
    // false.
    if (m_removeDialogVC)
        hideAndRemoveSelectedViewForced(false);
    forcedShowSelectedFilesVCWithSpecificRemoveInfo(request, std::move(completion));
}

void ApplicationsVC::forcedShowSelectedFilesVCWithSpecificRemoveInfo(
    const std::shared_ptr<SpecificRemoveInfo>& info, std::function<void(bool)> completion)
{
    // Despite the name, an open review is not replaced. A null info is refused here too, so
    // callers may pass on what they were given.
    if (m_removeDialogVC || !info) {
        if (completion)
            completion(false);
        return;
    }
    // No page of the tour stays over the review.
    OverlayVC::postCloseOverlayNotification();
    qCInfo(lcApplications) << "The review before removal opens";
    // The review covers everything below the tool bar, the bottom bar too.
    m_clipView = new QWidget(this);
    m_clipView->setObjectName(QStringLiteral("SelectedFilesClipView"));
    m_clipView->setGeometry(0, kToolBarHeight, width(), qMax(0, height() - kToolBarHeight));
    m_removeDialogVC = new SelectedFilesVC(m_clipView);
    m_removeDialogVC->setSpecificRemoveInfo(info);
    m_removeDialogVCPresenter = std::make_shared<SelectedFilesVCPresenterFromApp>();
    m_removeDialogVCPresenter->setController(this);
    m_removeDialogVCPresenter->setViewToHide(m_splitView);
    m_removeDialogVCPresenter->setSelectedFilesVC(m_removeDialogVC);
    m_removeDialogVC->setPresenterController(m_removeDialogVCPresenter);
    m_removeDialogVC->setGeometry(m_clipView->rect());
    m_removeDialogVC->awakeFromNib();
    // Just above the visible area, to slide down into it.
    m_removeDialogVC->move(0, -m_clipView->height());
    m_removeDialogVC->hide();
    // The clip view starts at the tool bar's lower edge and cuts off what lies outside it, so the
    // review waiting above is not seen over the tool bar.
    m_clipView->show();
    m_toolBarVC->raise();
    AppNotification::CreateMakeWindowControlButtonsForemostNotification();

    // The queued block does not keep the presenter alive. If it is gone by then, the completion
    // still hears false rather than nothing.
    const std::weak_ptr<SelectedFilesVCPresenterFromApp> presenter = m_removeDialogVCPresenter;
    if (info->displayRemoveDialogAnimated()) {
        Platform::DispatchQueue::main()->async([presenter, completion] {
            if (const auto shown = presenter.lock())
                shown->showAnimated(true, completion);
            else if (completion)
                completion(false);
        });
    } else {
        m_removeDialogVCPresenter->showAnimated(false, completion);
    }
}

void ApplicationsVC::showAppDepExtensionsVC()
{
    // Created on first use and kept; removeAppDepExtensionsVC() merely clears the flag, and the
    // destructor deletes the screen.
    if (!m_appDepExtensionsVC) {
        m_appDepExtensionsVC = new AppDepExtensionsVC(m_appsDependenciesContainer);
        m_appDepExtensionsVC->hide();
    }
    if (m_appDepExtensionsVC)
        m_dependenciesContainerController->setAppDepExtensionsVC(m_appDepExtensionsVC);
    m_dependenciesContainerController->setShouldShowExtensions(true);
    // Extensions need the home folder as well, so access is checked again and the Home-folder
    // screen comes up if it is denied.
    updateRequestAccessUserFolderView();
}

void ApplicationsVC::updateAppDepExtensionsVCWithGroup(const std::shared_ptr<GenericExtGroup>& group)
{
    // Remembered even while no extensions screen exists, for shownExtGroup().
    m_shownExtGroup = group;
    if (m_appDepExtensionsVC)
        m_appDepExtensionsVC->updateWithGroup(group);
    updateShouldShowEmptySelectionState();
}

void ApplicationsVC::selectAllItemsInExtensionsPane()
{
    if (m_appDepExtensionsVC)
        m_appDepExtensionsVC->doSelectAll();
}

void ApplicationsVC::removeAppDepExtensionsVC()
{
    m_dependenciesContainerController->setShouldShowExtensions(false);
}

void ApplicationsVC::updateRemoveStatus()
{
    if (m_bottomBarVC)
        m_bottomBarVC->updateRemoveStatus();
}

void ApplicationsVC::tryToShowRecommendationsAfterSomeDelay()
{
    if (m_bottomBarVC)
        m_bottomBarVC->tryToShowRecommendationsAfterSomeDelay();
}

void ApplicationsVC::showFolderWillNotBeRemovedAlertForGroup(const std::shared_ptr<AppsGroupItem>& group)
{
    if (!group || !window())
        return;
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(
        DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertTitle(),
        DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertDefaultButtonTitle(),
        DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertAlternateButtonTitle(),
        DialogsLocalizable::selectedGroupHasSystemOrSkipApplicationsAlertMessage());
    // The sheet answers after this method has returned: the guarded pointer covers a screen closed
    // meanwhile, and the captured alert and group stay alive until the answer.
    const QPointer<ApplicationsVC> self(this);
    alert->beginSheetModalForWindow(window(), [self, alert, group](long response) {
        if (response == Platform::Alert::AlternateReturn && self)
            self->m_appsListVC->showInFinderApp(group);
    });
}

void ApplicationsVC::toggleQuickLookForPaths(const QStringList& paths)
{
    QuickLookController::sharedQuickLookController()->setFileItemsByPaths(paths);
    QuickLookController::showPreviewPanel();
}

void ApplicationsVC::showScanResults()
{
    // Everything else waits for the list's answer; if the list does not switch to applications,
    // the selection and the pane stay as they are.
    m_appsListVC->showScreenState(0, [this](bool shown) {
        if (!shown)
            return;
        m_appsListVC->deselectAllItems();
        // The pane's item is cleared explicitly, before the flag is worked out from it.
        m_appDependenciesVC->setSelectedAppItem(nullptr, 0, false);
        updateShouldShowEmptySelectionState();
        m_dependenciesContainerController->setShouldShowScanResults(true);
        m_dependenciesContainerController->updateStateForced();
    });
}

void ApplicationsVC::hideScanResults()
{
    if (scanResultsVisible())
        m_appsListVC->onScanResultInfoViewSelectedForShowScreenState(0);
}

bool ApplicationsVC::scanResultsVisible() const
{
    return m_dependenciesContainerController->scanResultsVisible();
}

bool ApplicationsVC::hideAndRemoveSelectedViewForced(bool forced)
{
    // Unforced, the answer is false when no review is open or when it does not agree to close.
    // Forced, the tidying below runs even without a review, and the answer is true.
    if (!forced && (!m_removeDialogVC || !m_removeDialogVC->isPossibleToClose()))
        return false;
    m_splitView->show();
    if (m_removeDialogVC) {
        m_removeDialogVC->releaseDragAndDrop();
        m_removeDialogVC->hide();
        // The dialog is a child of the clip view and is deleted with it. The pointer is cleared at
        // once, so the calls below already see the review as closed.
        m_removeDialogVC = nullptr;
    }
    if (m_clipView) {
        // The presenter's slide may still be returning into the review.
        m_clipView->hide();
        m_clipView->deleteLater();
        m_clipView = nullptr;
    }
    // The presenter may be further up the call stack, so the queued block holds it until a later
    // turn of the main queue. The move leaves the member null.
    Platform::DispatchQueue::main()->async([presenter = std::move(m_removeDialogVCPresenter)] {});
    // The review hid the category switch; however it went, it comes back.
    if (m_toolBarVC && m_toolBarVC->switchVC() && m_toolBarVC->switchVC()->view())
        m_toolBarVC->switchVC()->view()->show();
    // Pays an offer put off while no rescan was possible; if it still is not, the call sets the
    // flag again.
    if (m_needShowAlertAboutKnowledgeBaseUpdated)
        onKnowledgeBaseUpdatedNotify();
    m_appsListVC->tryToSelectAllApplicationsAfterCleaning();
    return true;
}

void ApplicationsVC::onKnowledgeBaseUpdatedNotify()
{
    m_needShowAlertAboutKnowledgeBaseUpdated = false;
    // Without a visible window or a readable home folder the offer is dropped. It is owed only
    // when a rescan is not possible just now.
    if (!window() || !window()->isVisible()
        || !DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue())
        return;
    if (!AppsListManager::GetInstance()->isPossibleToRescan()) {
        m_needShowAlertAboutKnowledgeBaseUpdated = true;
        return;
    }
    const auto alert
        = ColoredAlert::ColoredAlertWithMessageText(KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertTitle(),
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertDefaultButtonTitle(),
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertAlernateButtonTitle(),
            KnowledgeBaseUpdateDialogLocalizable::silentUpdateAlertMessage());
    alert->beginSheetModalForWindow(window(), [alert](long response) {
        if (response == Platform::Alert::DefaultReturn)
            AppsListManager::GetInstance()->rescanForced();
    });
}

void ApplicationsVC::showApplicationsFromRequestRescanNotification()
{
    // A rescan needs both the list on applications and the review closed, and the two answers may
    // come in either order, after this method has returned; hence the shared flags. With a review
    // open, a switched list gives true and false, so nothing happens, and the closing review then
    // gives true and true and starts the rescan. Without one the second flag starts true and the
    // list's answer is enough. If either answers no, no rescan starts.
    auto listSwitched = std::make_shared<bool>(false);
    auto reviewClosed = std::make_shared<bool>(!isRemoveSelectedFilesViewVisible());
    auto rescanWhenBoth = [listSwitched, reviewClosed] {
        if (*listSwitched && *reviewClosed)
            AppNotification::CreateStartRescanNotification();
    };
    m_appsListVC->showScreenState(0, [listSwitched, rescanWhenBoth](bool shown) {
        *listSwitched = shown;
        rescanWhenBoth();
    });
    if (m_removeDialogVC) {
        m_removeDialogVC->hideAnimationWithCompletion([reviewClosed, rescanWhenBoth](bool closed) {
            *reviewClosed = closed;
            rescanWhenBoth();
        });
    }
}

QWidget* ApplicationsVC::getShowResultsViewForOverlay() const
{
    return m_dependenciesContainerController->showResultsViewTableForOverlay();
}

void ApplicationsVC::showHowToUseAppOverlay()
{
    CategorySwitchInterface* categories = m_appsListVC->activeSwitch();
    // A call made at a bad moment is dropped, not put off. Access is asked afresh here, while the
    // delayed try relied on the cached value when it was set up.
    if ((categories && categories->isAnimating()) || m_screenState != 0
        || !DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleNotCachedValue()
        || isRemoveSelectedFilesViewVisible())
        return;
    OverlayVC::postCloseOverlayNotification();
    m_overlayVC = std::make_shared<HowToUseAppOverlayVC>(this);
    // Set before the page is shown, so that overlayVCWillBeShown() can reach this screen.
    m_overlayVC->setDelegate(this);
    m_overlayVC->showOverlayOnWindowContainedView(this, true);
}

void ApplicationsVC::showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(bool delay, bool timeCheck)
{
    if (HowToUseAppOverlayVC::hasEverBeenShown() || !HowToUseAppOverlayVC::showsByItself())
        return;
    if (delay) {
        if (!DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue())
            return;
        const QPointer<ApplicationsVC> self(this);
        // Timers that are no longer valid are dropped here, so the list does not grow with every
        // scan.
        m_howToUseAppOverlayTimers.removeIf([](const auto& timer) { return !timer->isValid(); });
        // The delay of 3.1 s is just over the 3 s minimum, so the try passes the time check unless
        // another scan has started. With scans at 0 s and 2 s, the first timer fires at 3.1 s,
        // measures 1.1 s and gives up; the second fires at 5.1 s and passes.
        m_howToUseAppOverlayTimers.append(Platform::Clock::shared()->after(kHowToUseAppOverlayDelay, [self, timeCheck] {
            if (self)
                self->showHowToUseAppOverlayIfItHasNeverBeenShownWithDelay(false, timeCheck);
        }));
        return;
    }
    if (timeCheck && Platform::Clock::shared()->now() - m_scanStartTime < kHowToUseAppOverlayMinimumScanTime)
        return;
    showHowToUseAppOverlay();
}

void ApplicationsVC::showOverlayVC(const std::shared_ptr<OverlayVC>& overlay, bool animated)
{
    // The page already held is not taken down when it is passed again; a null overlay just removes
    // the one before. The old page loses its delegate first, so its removal is not reported here.
    if (m_overlayVC && m_overlayVC != overlay) {
        m_overlayVC->setDelegate(nullptr);
        m_overlayVC->removeOverlayViewFromSuperview();
    }
    m_overlayVC = overlay;
    if (!overlay)
        return;
    overlay->setDelegate(this);
    overlay->showOverlayOnWindowContainedView(this, animated);
}

void ApplicationsVC::overlayVCWillBeShown(OverlayVC*)
{
    // The scan results lose their pointing hand while a page lies over them; overlayVCWasClosed()
    // gives it back.
    if (m_dependenciesContainerController)
        m_dependenciesContainerController->setScanResultsPointingHandEnabled(false);
}

void ApplicationsVC::overlayVCWasClosed(OverlayVC* overlay)
{
    // The closed page must not keep a pointer to this screen. m_overlayVC still holds the page,
    // which is why isOverlayVisible() also asks whether the user can see it.
    if (overlay)
        overlay->setDelegate(nullptr);
    if (m_dependenciesContainerController)
        m_dependenciesContainerController->setScanResultsPointingHandEnabled(true);
}
