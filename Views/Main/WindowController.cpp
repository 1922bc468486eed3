/*
 * Owns the main window and moves it between two screens: a welcome screen of fixed size while the
 * applications folder is not accessible, and the resizable applications screen. A folder chosen on
 * the welcome screen leads, through a short fade, to the applications. Menu commands and
 * notifications become calls to the applications list, the scan manager or the drag-and-drop
 * manager, and both ways of quitting deal with an open review screen first. The title-bar buttons
 * lie above whichever screen is shown, so they are raised again after a screen is added.
 */
#include "Views/Main/WindowController.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/AppsListManagerDelegate.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/HoverImageTracker.h"
#include "Platform/UI/Widgets/WidgetModalRunner.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Main/MainWindowContentView.h"
#include "Views/Main/TitleBarButtons.h"
#include "Views/Main/OpenAppPanel.h"
#include "Views/Texts/DialogsLocalizable.h"

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

// Lets the scan manager ask the controller whether a scan may start. The plain pointer is good
// only as long as the controller lives, which is why the controller's destructor withdraws this
// delegate from the manager.
class WindowControllerScanDelegate : public AppsListManagerDelegate {
public:
    explicit WindowControllerScanDelegate(WindowController* controller)
        : m_controller(controller)
    {
    }
    bool isPossibleToStartScanForAppsListManager(const AppsListManager&) override
    {
        return m_controller->isPossibleToStartScan();
    }

private:
    WindowController* m_controller;
};

namespace {

// Empty means that the real keyboard is asked; a value, true or false, replaces it.
std::optional<bool>& optionKeyForTesting()
{
    static std::optional<bool> held;
    return held;
}

} // namespace

WindowController::WindowController()
    : m_window(std::make_unique<MainDraggableWindow>(this))
    , m_scanDelegate(std::make_shared<WindowControllerScanDelegate>(this))
{
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_contentView = new MainWindowContentView(m_window.get());
    layout->addWidget(m_contentView);
    // The buttons are children of the content view and are used by windowDidLoad(), so they are
    // made between the two.
    createTitleBarButtons();
    windowDidLoad();
}

WindowController::~WindowController()
{
    // The observer blocks capture this and must not be called once the controller is gone.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    const auto manager = AppsListManager::GetInstance();
    // Another controller may have set its own delegate in the meantime; that one stays.
    if (manager->delegate() == m_scanDelegate)
        manager->setDelegate(nullptr);
}

void WindowController::createTitleBarButtons()
{
    // Given the tool bar's height, the buttons are centred vertically in the tool bar. Their
    // parent is the content view, not a screen, so they survive the change from the welcome screen
    // to the applications.
    m_titleBar = std::make_unique<TitleBarButtons>(m_contentView, ApplicationsVC::kToolBarHeight);
    connect(m_titleBar->quit, &QToolButton::clicked, this, &WindowController::closeButtonPressed);
    connect(m_titleBar->minimize, &QToolButton::clicked, this, &WindowController::minimizerButtonHandler);
    connect(m_titleBar->fullScreen, &QToolButton::clicked, this, &WindowController::zoomButtonHandler);
}

void WindowController::readImagesAhead()
{
    // In the order the window's making and its first list ask for them, the
    // guided tour's last; each takes 0.1 to 0.3 ms to read, about 5 ms of
    // the window's making in all. A name no longer asked for costs a read.
    static std::once_flag once;
    // The flag is shared by the whole process: the list is handed over once, however many
    // controllers or threads call this.
    std::call_once(once, [] {
        Platform::Image::readNamedAhead({ QStringLiteral("select_service_files"), QStringLiteral("checkbox0"),
            QStringLiteral("checkbox1"), QStringLiteral("btn_support"), QStringLiteral("btn_helpdesk"),
            QStringLiteral("btn_news1"), QStringLiteral("btn_recommendation"),
            QStringLiteral("btn_recommendation_click"), QStringLiteral("Icon_App"), QStringLiteral("Icon_Extensions"),
            QStringLiteral("Icon_Remains"), QStringLiteral("btn_red"), QStringLiteral("btn_yellow"),
            QStringLiteral("btn_green"), QStringLiteral("search_hint_arrow"), QStringLiteral("NewItemBadgeBG"),
            QStringLiteral("btn_AppUninstall"), QStringLiteral("btn_AppUninstall_click"),
            QStringLiteral("Remains_Badge_2digits"), QStringLiteral("Remains_Badge_1digit"),
            QStringLiteral("scanresults_icon_applications60"), QStringLiteral("scanresults_icon_extensions60"),
            QStringLiteral("scanresults_icon_remains60"), QStringLiteral("overlay_scanresults_bg"),
            QStringLiteral("overlay_stretch_arrow"), QStringLiteral("icon_drop_big"),
            QStringLiteral("overlay_btn_dot_blue"), QStringLiteral("overlay_btn_dot_gray"),
            QStringLiteral("overlay_btn_closehint"), QStringLiteral("overlay_btn_closehint_hover"),
            QStringLiteral("overlay_btn_closehint_click") });
    });
}

void WindowController::windowDidLoad()
{
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_window.get(), UIAccessibilityID::windowMain());
    // Sheets drop out below the 40-point tool bar.
    m_window->setProperty(Platform::WidgetModalRunner::kSheetTopOffsetProperty, ApplicationsVC::kToolBarHeight);
    // Set before a screen is made, so a scan asked for from here on already has a delegate to
    // consult.
    AppsListManager::GetInstance()->setDelegate(m_scanDelegate);
    m_window->setWindowTitle(PromoManager::getAppName());
    const QString iconPath = Platform::Bundle::mainBundle()
        ? Platform::Bundle::mainBundle()->pathForResource(QStringLiteral("AppIcon"), QStringLiteral("svg"))
        : QString();
    if (!iconPath.isEmpty())
        m_window->setWindowIcon(QIcon(iconPath));
    if (DiskAccessRestoreManager::GetInstance().isApplicationsFolderAccessible())
        increaseWindow(mainWindowSize(), true, false, [this](bool) { showApplicationsViewController(); });
    else
        showWelcomeScreen();
    observeNotifications();
    // showWelcomeScreen() sets no button images itself, so on that path this call supplies them,
    // and with no applications screen yet it also turns the green button off.
    setControllButtonsImages();
    makeControllButtonsForemost();
}

void WindowController::observeNotifications()
{
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(m_observerToken, AppNotification::MakeWindowControlButtonsForemostNotificationName(),
        [this](const Platform::Notification&) { makeControllButtonsForemost(); });
    center.addObserver(m_observerToken, AppNotification::StartRescanNotificationName(),
        [this](const Platform::Notification&) { refreshPressed(); });
    center.addObserver(m_observerToken, AppNotification::CantDeleteApplicationNotificationName(),
        [this](const Platform::Notification& notification) {
            // A notification that carries no path brings up no alert.
            const QString path = AppNotification::GetPathFromCantDeleteApplicationNotification(notification);
            if (!path.isNull())
                showAlertCanntDoUninstall(true, path);
        });
    center.addObserver(m_observerToken, AppNotification::ShowGrantAccessToControlAppErrorNotificationName(),
        [this](const Platform::Notification& notification) { onAppleScriptErrorHappend(notification); });
}

void WindowController::showWindow()
{
    m_window->show();
    makeKeyAndOrderFront();
}

void WindowController::makeKeyAndOrderFront()
{
    // show() alone would keep the minimized state, so the window is first brought back with
    // showNormal().
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WindowController::setMainMenuBar(QMenuBar* menuBar)
{
    // Stored before the window is sized below, because increaseWindow() adds the height that
    // menuBarHeight() reads from this member.
    m_menuBar = menuBar;
    m_window->layout()->setMenuBar(menuBar);
    // Also into a window already shown; a global menu keeps it hidden.
    menuBar->show();
    // The menu bar takes its height from inside the window, so the size for the present screen is
    // applied again with that height added. This also centres the window anew.
    if (m_welcomeScreenVC)
        increaseWindow(welcomeWindowSize(), false, false, {});
    else
        increaseWindow(mainWindowSize(), true, false, {});
}

int WindowController::menuBarHeight() const
{
    // A native menu bar lies outside the window and takes no room in it.
    if (!m_menuBar || m_menuBar->isNativeMenuBar())
        return 0;
    // The size hint is known before the layout has run, when height() would not yet be the final
    // one.
    return m_menuBar->sizeHint().height();
}

// Sets the size limits, then places the window in the middle of its screen, 30 points higher. The
// given size plus the menu bar is the minimum, and for a window that is not resizable the maximum
// too. On a screen of 1920 by 1080 at 0, 0, contents of 800 by 600 with a menu bar of 24 make a
// window of 800 by 624 at x 560 and y 228 - 30 = 198.
void WindowController::increaseWindow(
    const QSize& contentSize, bool resizable, bool, const std::function<void(bool)>& completion)
{
    const QSize size = contentSize + QSize(0, menuBarHeight());
    // The maximum goes first, so that when the window grows out of the fixed welcome size the new
    // minimum does not exceed the old maximum.
    m_window->setMaximumSize(resizable ? maximumWindowSize() : size);
    m_window->setMinimumSize(size);
    const QScreen* screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QRect frame = screen ? screen->geometry() : QRect();
    m_window->setGeometry(QRect(
        QPoint(frame.x() + (frame.width() - size.width()) / 2, frame.y() + (frame.height() - size.height()) / 2 - 30),
        size));
    // The block runs before this method returns; callers can count on what it sets up, such as the
    // applications screen, in their next line.
    if (completion)
        completion(true);
}

void WindowController::showApplicationsViewController()
{
    // The screen is made once; a further call changes nothing.
    if (m_applicationsVC)
        return;
    m_applicationsVC = new ApplicationsVC(m_contentView);
    m_contentView->setScreen(m_applicationsVC);
    m_applicationsVC->show();
    // The new screen is a sibling of the buttons and would cover them, so they are raised after it
    // is shown. The images follow once m_applicationsVC is set, as that is what lets the green
    // button be enabled.
    makeControllButtonsForemost();
    setControllButtonsImages();
}

void WindowController::showWelcomeScreen()
{
    increaseWindow(welcomeWindowSize(), false, false, {});
    m_welcomeScreenVC = new WelcomeScreenVC(m_contentView);
    m_welcomeScreenVC->setDelegate(this);
    m_contentView->setScreen(m_welcomeScreenVC);
    m_welcomeScreenVC->show();
    makeControllButtonsForemost();
    m_welcomeScreenVC->setFocus();
}

void WindowController::welcomeScreen(WelcomeScreenVC&, const QString&)
{
    // The folder's icon shows for a moment, then the screen fades out and
    // the window grows to the applications.
    const QPointer<WindowController> self(this);
    // The controller is the timer's context, so the block does not run after its destruction. The
    // welcome screen may still have been taken away during the 500 ms, hence the second test.
    QTimer::singleShot(500, this, [self] {
        if (!self || !self->m_welcomeScreenVC)
            return;
        // The screen takes ownership of the effect and is the parent of the animation, so neither
        // outlives it.
        auto* effect = new QGraphicsOpacityEffect(self->m_welcomeScreenVC);
        self->m_welcomeScreenVC->setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", self->m_welcomeScreenVC);
        fade->setDuration(Platform::AnimationDuration::milliseconds(1.0));
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QPropertyAnimation::finished, self, [self] {
            if (self)
                self->hideWelcomeScreen();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void WindowController::hideWelcomeScreen()
{
    // A second call finds no welcome screen and returns, so the window is not resized twice.
    if (!m_welcomeScreenVC)
        return;
    m_welcomeScreenVC->hide();
    // This runs inside the finished signal of the fade, which is a child of the screen. Deleting
    // the screen at once would destroy the animation while it is still emitting, so the deletion
    // waits for the event loop.
    m_welcomeScreenVC->deleteLater();
    m_welcomeScreenVC = nullptr;
    // The content view lets go of the old screen before the applications screen is set in the
    // block below.
    m_contentView->setScreen(nullptr);
    increaseWindow(mainWindowSize(), true, true, [this](bool) { showApplicationsViewController(); });
}

bool WindowController::isOptionKeyHeld()
{
    if (optionKeyForTesting())
        return *optionKeyForTesting();
    // Asks the window system for the keys held at this moment; keyboardModifiers() would only give
    // the state as of the last event handled.
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

void WindowController::setOptionKeyStateForTesting(std::optional<bool> held)
{
    optionKeyForTesting() = held;
}

void WindowController::setControllButtonsImages()
{
    // setImages() enables the green button and its tracking every time, so switching them off
    // without an applications screen has to come after it.
    m_titleBar->setImages(m_window->isFullScreen(), isOptionKeyHeld());
    if (!m_applicationsVC) {
        m_titleBar->fullScreenTracking->setTrackingEnabled(false);
        m_titleBar->fullScreen->setEnabled(false);
    }
}

void WindowController::makeControllButtonsForemost()
{
    for (QToolButton* button : { m_titleBar->quit, m_titleBar->minimize, m_titleBar->fullScreen }) {
        // Only a button with another parent is moved, since setParent() hides the widget; raise()
        // below shows it again.
        if (button->parentWidget() != m_contentView)
            button->setParent(m_contentView);
    }
    m_titleBar->raise();
}

bool WindowController::isReviewScreenShown() const
{
    return m_applicationsVC && m_applicationsVC->selectedFilesVC();
}

bool WindowController::isPossibleToStartScan() const
{
    // A scan is refused only while the removal view is visible. Before the applications screen
    // exists the answer is yes.
    return !(m_applicationsVC && m_applicationsVC->isRemoveSelectedFilesViewVisible());
}

void WindowController::refreshPressed()
{
    // While the review is shown the request is dropped, not kept for later. This covers the rescan
    // notification too, since its observer comes through here.
    if (isReviewScreenShown())
        return;
    AppsListManager::GetInstance()->rescan();
}

void WindowController::uninstallApplicationPressed()
{
    openApplicationDialogAndSelectApplicationsUninstall(true, false);
}

void WindowController::resetApplicationPressed()
{
    openApplicationDialogAndSelectApplicationsUninstall(false, true);
}

void WindowController::showApplications()
{
    // The list's screen states are 0 for applications, 1 for leftovers and 2 for extensions; the
    // tool bar passes its category numbers to the same method.
    if (m_applicationsVC)
        m_applicationsVC->appsListVC()->showScreenState(0);
}

void WindowController::showLeftovers()
{
    m_applicationsVC->appsListVC()->showScreenState(1);
}

void WindowController::showExtensions()
{
    m_applicationsVC->appsListVC()->showScreenState(2);
}

void WindowController::allApplicationsPressed()
{
    // Filter states are numbered apart from screen states: 0 is all applications, 1 large and old
    // ones, 2 the selected ones.
    m_applicationsVC->appsListVC()->setFilterState(0);
}

void WindowController::largeAndOldPressed()
{
    m_applicationsVC->appsListVC()->setFilterState(1);
}

void WindowController::selectedApplicationsPressed()
{
    m_applicationsVC->appsListVC()->setFilterState(2);
}

void WindowController::selectAllPressed()
{
    m_applicationsVC->appsListVC()->selectAllApplications();
}

void WindowController::deselectAllPressed()
{
    m_applicationsVC->appsListVC()->deselectAllApplications();
}

void WindowController::resetApplicationsPressed()
{
    if (m_applicationsVC->appsListVC()->isAppsExists())
        m_applicationsVC->appsListVC()->resetAllApplications();
}

void WindowController::closeButtonPressed()
{
    tryToQuitApplication();
}

void WindowController::tryToQuitApplication()
{
    // The review closes as it closes itself: it slides out (the category
    // switch comes back), and while it removes it asks first.
    if (isReviewScreenShown()) {
        // The empty completion means that only the review closes: the program runs on, and a
        // further press of the red button, with the review gone, ends it.
        m_applicationsVC->selectedFilesVC()->hideAnimationWithCompletion({});
        return;
    }
    AppDelegate::terminateApplication();
}

// Quit from the menu goes one step further than the red button: it closes the review and then ends
// the program. If the review reports that it did not close, because the user declined its
// question, the program stays open.
void WindowController::tryToQuitApplicationFromMenu()
{
    if (!isReviewScreenShown()) {
        AppDelegate::terminateApplication();
        return;
    }
    m_applicationsVC->selectedFilesVC()->hideAnimationWithCompletion([](bool closed) {
        if (closed)
            AppDelegate::terminateApplication();
    });
}

void WindowController::fullScreenAction()
{
    if (m_window->isFullScreen())
        m_window->showNormal();
    else
        m_window->showFullScreen();
}

void WindowController::minimizerButtonHandler()
{
    m_window->showMinimized();
    // The window disappears from under the pointer, so the hover state and picture are reset by
    // hand; otherwise the button could still look hovered when the window comes back.
    m_titleBar->minimizeTracking->setHovered(false);
    m_titleBar->minimizeTracking->setImage(QStringLiteral("btn_yellow"));
}

void WindowController::zoomButtonHandler()
{
    m_titleBar->fullScreenTracking->setHovered(false);
    // Option makes the green button switch between maximized and normal size. In full screen
    // Option is ignored and the press leaves full screen, in step with the hover image that
    // TitleBarButtons::setImages() chooses.
    if (isOptionKeyHeld() && !m_window->isFullScreen()) {
        if (m_window->isMaximized())
            m_window->showNormal();
        else
            m_window->showMaximized();
        return;
    }
    fullScreenAction();
}

void WindowController::showHowToUseAppOverlay()
{
    if (m_applicationsVC)
        m_applicationsVC->showHowToUseAppOverlay();
}

void WindowController::openApplicationDialogAndSelectApplicationsUninstall(bool uninstall, bool reset)
{
    // Exactly one of the two flags must be set. Both or neither names no single action, and the
    // method returns before a panel appears.
    if (uninstall == reset)
        return;
    OpenAppPanel panel;
    // A reference into the local panel object, which therefore has to live until the chosen paths
    // have been handed over below.
    Platform::OpenPanel& open = panel.getOpenPanel();
    open.title = DialogsLocalizable::appUninstallDialogTitle();
    open.prompt = DialogsLocalizable::appUninstallDialogPromt();
    // The applications folder of the local domain, when there is one.
    if (QFileInfo(QStringLiteral("/Applications")).isDir())
        open.directoryPath = QStringLiteral("/Applications");
    // Any answer but OK, such as cancelling, ends here with nothing uninstalled or reset.
    if (Platform::ModalRunner::shared()->runPanel(open) != Platform::ModalRunner::ModalResponseOK)
        return;
    AppDelegate* delegate = AppDelegate::shared();
    if (!delegate)
        return;
    if (uninstall)
        delegate->dragAndDropManager().uninstallPaths(open.chosenPaths);
    else
        delegate->dragAndDropManager().resetPaths(open.chosenPaths);
}

void WindowController::showAlertCanntDoUninstall(bool uninstall, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const auto bundle = Platform::Bundle::bundleWithPath(path);
    const auto main = Platform::Bundle::mainBundle();
    // Compares bundle identifiers, not paths, so a second copy of this program in another folder
    // also counts as itself. A path without a bundle counts as another application and gets the
    // text about applications the system requires.
    const bool ourselves = bundle && main && bundle->bundleIdentifier() == main->bundleIdentifier();
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(uninstall
            ? DialogsLocalizable::appUninstallResultDialogTitleAboutCantUninstall()
            : DialogsLocalizable::appUninstallResultDialogTitleAboutCantReset(),
        DialogsLocalizable::appUninstallResultDialogDefaultButtonTitle(),
        ourselves ? DialogsLocalizable::appUninstallResultDialogTextCantUninstallOurselfAppWithName(name)
                  : DialogsLocalizable::appUninstallResultDialogTextThatOSXRequiredAppWithName(name));
    // The block does nothing but hold its copy of the alert while the sheet is up.
    alert->beginSheetModalForWindow(m_window.get(), [alert](long) {});
}

void WindowController::onAppleScriptErrorHappend(const Platform::Notification& notification)
{
    const auto error = AppNotification::GetErrorFromGrantAccessToControlAppErrorNotification(notification);
    // An absent error and a null one both mean there is nothing to show.
    if (!error || error->isNull())
        return;
    const auto alert = Platform::Alert::alertWithError(*error);
    ColoredAlert::applyDarkColorCustomizationIfNeeded(*alert);
    alert->beginSheetModalForWindow(m_window.get(), [alert](long) {});
}

void WindowController::keyDown(QKeyEvent* event)
{
    // Keys are translated to Mac key codes first; a key without one is dropped, so listeners get
    // known codes only.
    const uint16_t code = Platform::KeyCodes::macKeyCode(*event);
    if (code != Platform::KeyCodes::Unknown)
        AppNotification::CreateKeyPressedNotificationWithCode(code);
}

void WindowController::cancelOperation()
{
    Platform::NotificationCenter::defaultCenter().post(QStringLiteral("EscPressed"));
}

void WindowController::flagsChanged()
{
    // Pressing or releasing Option changes the green button's hover image, even while the pointer
    // rests on it.
    setControllButtonsImages();
}

void WindowController::windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    // The exclusive or leaves just the bits that changed. From maximized (2) to maximized and full
    // screen (2 | 4 = 6) it gives 4, a full-screen change; minimizing a full-screen window leaves
    // that bit equal on both sides and does not count.
    if ((oldState ^ newState) & Qt::WindowFullScreen)
        windowDidEnterOrExitFullScreen();
    // Only the step into the minimized state posts this, and only the step out of it posts the
    // next, so other state changes of a minimized window post neither.
    if (!(oldState & Qt::WindowMinimized) && (newState & Qt::WindowMinimized))
        Platform::NotificationCenter::defaultCenter().post(QStringLiteral("windowDidMiniaturizeNotification"));
    if ((oldState & Qt::WindowMinimized) && !(newState & Qt::WindowMinimized))
        Platform::NotificationCenter::defaultCenter().post(QStringLiteral("windowDidDeminiaturizeNotification"));
}

void WindowController::windowDidEnterOrExitFullScreen()
{
    setControllButtonsImages();
    // Comes after the images are set, because setImages() keeps the hover picture while the
    // tracker is hovered; here the plain one has to win.
    m_titleBar->fullScreenTracking->setImage(QStringLiteral("btn_green"));
}

void WindowController::windowDidEndLiveResize()
{
    // Only the picture shown is put back; the hover image chosen for the window's state stays set.
    m_titleBar->fullScreenTracking->setImage(QStringLiteral("btn_green"));
}

void WindowController::windowDidChangeBackingProperties()
{
    setControllButtonsImages();
}
