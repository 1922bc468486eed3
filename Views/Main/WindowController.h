#pragma once

#include "Views/Dialogs/WelcomeScreenVC.h"
#include "Views/Main/MainDraggableWindow.h"
#include "Views/Main/TitleBarButtons.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ApplicationsVC;
class HoverImageTracker;
namespace Platform {
class Notification;
} // namespace Platform
class MainWindowContentView;
class QMenuBar;
class QToolButton;

// The main window's controller: the frameless window with its own red,
// yellow and green title-bar buttons, the applications screen filling it,
// and the window-level commands of the main menu and of application-wide
// notifications. It is the applications-list manager's delegate and
// refuses scans while the review-before-removal screen is shown. While the
// Applications folder cannot be read, a smaller window shows the welcome
// screen that asks for it instead. Main thread only.
class WindowController : public QObject, public MainWindowEvents, public WelcomeScreenProtocol {
    Q_OBJECT

public:
    WindowController();
    ~WindowController() override;

    static QSize mainWindowSize() { return { 1000, 697 }; }
    static QSize maximumWindowSize() { return { 2880, 1800 }; }
    static QSize welcomeWindowSize() { return { 600, 462 }; }
    // Once a process: the images the main window's first screen draws are
    // read on a thread of their own while the window is made.
    static void readImagesAhead();

    MainDraggableWindow* window() const { return m_window.get(); }
    MainWindowContentView* contentView() const { return m_contentView; }
    ApplicationsVC* getApplicationsVC() const { return m_applicationsVC; }
    WelcomeScreenVC* welcomeScreenVC() const { return m_welcomeScreenVC; }
    QToolButton* quitButton() const { return m_titleBar->quit; }
    QToolButton* minimizeButton() const { return m_titleBar->minimize; }
    QToolButton* fullScreenButton() const { return m_titleBar->fullScreen; }
    HoverImageTracker* quitButtonTracking() const { return m_titleBar->quitTracking; }
    HoverImageTracker* minimizeButtonTracking() const { return m_titleBar->minimizeTracking; }
    HoverImageTracker* fullScreenButtonTracking() const { return m_titleBar->fullScreenTracking; }

    void showWindow();
    void makeKeyAndOrderFront();

    // The program's menu bar, above the content unless the desktop shows
    // it in a global menu; the window grows by its height, so that the
    // content keeps its size. The window owns it.
    void setMainMenuBar(QMenuBar* menuBar);
    QMenuBar* mainMenuBar() const { return m_menuBar; }

    // Sizes the window for a content of the size (with the menu bar above
    // it), centred on its screen and raised by 30 points.
    void increaseWindow(
        const QSize& contentSize, bool resizable, bool animated, const std::function<void(bool)>& completion);
    void showApplicationsViewController();
    void setControllButtonsImages();
    void makeControllButtonsForemost();

    // Commands.
    void refreshPressed();
    void uninstallApplicationPressed();
    void resetApplicationPressed();
    void showApplications();
    void showLeftovers();
    void showExtensions();
    void allApplicationsPressed();
    void largeAndOldPressed();
    void selectedApplicationsPressed();
    void selectAllPressed();
    void deselectAllPressed();
    void resetApplicationsPressed();
    void closeButtonPressed();
    void tryToQuitApplication();
    void tryToQuitApplicationFromMenu();
    void fullScreenAction();
    void minimizerButtonHandler();
    void zoomButtonHandler();
    void showHowToUseAppOverlay();

    void openApplicationDialogAndSelectApplicationsUninstall(bool uninstall, bool reset);
    void showAlertCanntDoUninstall(bool uninstall, const QString& path);
    // A script may not control another application: its error, when the
    // notification carries one, as the error's alert on the main window.
    void onAppleScriptErrorHappend(const Platform::Notification& notification);

    // Whether the applications list manager may start a scan now.
    bool isPossibleToStartScan() const;

    // Whether Option (Alt) is held, as the green button's hover reads it;
    // tests set it.
    static void setOptionKeyStateForTesting(std::optional<bool> held);
    static bool isOptionKeyHeld();

private:
    // WelcomeScreenProtocol
    void welcomeScreen(WelcomeScreenVC& screen, const QString& pathAdded) override;
    void showWelcomeScreen();
    void hideWelcomeScreen();

    // MainWindowEvents
    void keyDown(QKeyEvent* event) override;
    void cancelOperation() override;
    void flagsChanged() override;
    void windowStateChanged(Qt::WindowStates oldState, Qt::WindowStates newState) override;
    void windowDidEndLiveResize() override;
    void windowDidChangeBackingProperties() override;

    void windowDidLoad();
    void createTitleBarButtons();
    // The height the menu bar takes inside the window.
    int menuBarHeight() const;
    void observeNotifications();
    void windowDidEnterOrExitFullScreen();
    bool isReviewScreenShown() const;

    std::unique_ptr<MainDraggableWindow> m_window;
    MainWindowContentView* m_contentView = nullptr;
    QMenuBar* m_menuBar = nullptr;
    ApplicationsVC* m_applicationsVC = nullptr;
    QPointer<WelcomeScreenVC> m_welcomeScreenVC;
    std::unique_ptr<TitleBarButtons> m_titleBar;
    // The applications list manager holds its delegate weakly.
    std::shared_ptr<class WindowControllerScanDelegate> m_scanDelegate;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
