#pragma once

#include "Platform/UI/Widgets/MenuValidator.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class AboutWC;
class AppDelegate;
class AppDepExtensionsVC;
class ApplicationsVC;
class MainMenuEditCommands;
class QAction;
class QMenu;
class QMenuBar;
class RemoveFromNotificationWindow;
class WindowController;

// The program's menu bar: the application, File, Edit, View, Select, Window
// and Help menus. It gives every item its title, binds the commands, hides
// what is not offered here, validates each item before its menu opens (and
// before its key equivalent acts), and sends each command to the main
// window, to the window reviewing a removal asked for by the helper, or to
// the service that carries it out. The main window shows the bar above its
// content unless the desktop has a global menu. One instance, made with the
// application delegate. Main thread only.
class MainMenuDelegate : public QObject, public Platform::MenuItemValidation {
    Q_OBJECT
public:
    explicit MainMenuDelegate(AppDelegate* appDelegate, QObject* parent = nullptr);
    ~MainMenuDelegate() override;

    // A bar of the menus for the window (one per main window); the window
    // owns it, the menus stay with the delegate.
    QMenuBar* makeMenuBar(QWidget* window);
    const std::vector<QMenu*>& menus() const { return m_menus; }
    Platform::MenuValidator& validator() { return *m_validator; }

    bool validateMenuItem(QAction& item) override;
    bool windowMiniaturized() const { return m_windowMiniaturized; }

    // The items, named after their places (menu M1 to M7, position P1 to P7).
    QAction* M1_appMenuItem = nullptr;
    QAction* M1P1_showAboutMenuItem = nullptr;
    QAction* M1P2_openPreferencesMenuItem = nullptr;
    QAction* M1P4_showRateMenuItem = nullptr;
    QAction* M1P5_hideApplicationMenuItem = nullptr;
    QAction* M1P6_tryToQuitApplicationFromMenuMenuItem = nullptr;
    QAction* M2P1_refreshMenuItem = nullptr;
    QAction* M2P2_uninstallApplicationMenuItem = nullptr;
    QAction* M2P3_resetApplicationMenuItem = nullptr;
    QAction* M2P4_revealInFinderMenuItem = nullptr;
    QAction* M2P5_getInfoPressedMenuItem = nullptr;
    QAction* editFindFindMenuItem = nullptr;
    QAction* M4P1_showApplicationsMenuItem = nullptr;
    QAction* M4P2_showLeftoversMenuItem = nullptr;
    QAction* M4P7_showExtensionsMenuItem = nullptr;
    QAction* M4_showScanResultsMenuItem = nullptr;
    QAction* M4P3_allApplicationsMenuItem = nullptr;
    QAction* M4P4_largeAndOldMenuItem = nullptr;
    QAction* M4P5_selectedApplicationsMenuItem = nullptr;
    QAction* M4P6_showToolvaneMenuItem = nullptr;
    QAction* M5P1_selectAllMenuItem = nullptr;
    QAction* M5P2_resetApplicationsMenuItem = nullptr;
    QAction* M5P3_deselectAllMenuItem = nullptr;
    QAction* M6P1_closeButtonMenuItem = nullptr;
    QAction* M6P2_minimizerButtonMenuItem = nullptr;
    QAction* M6P3_fullScreenActionMenuItem = nullptr;
    QAction* M7P1_showHelpMenuItem = nullptr;
    QAction* M7P2_productTourMenuItem = nullptr;
    QAction* M7P4_createReportMenuItem = nullptr;
    QAction* M7P5_resetDefaultsMenuItem = nullptr;
    QAction* M7P6_contactUsMenuItem = nullptr;
    QAction* M7P7_updateApplicationsDataMenuItem = nullptr;
    QAction* checkForUpdatesMenuItem = nullptr;
    QAction* twitterMenuItem = nullptr;
    QAction* facebookMenuItem = nullptr;
    QAction* emailMenuItem = nullptr;
    QAction* newsMenuItem = nullptr;
    QAction* howToUseThisFeatureMenuItem = nullptr;

    QMenu* appSubMenu = nullptr;
    QMenu* shareSubMenu = nullptr;
    QMenu* fileSubMenu = nullptr;
    QMenu* editSubMenu = nullptr;
    QMenu* viewSubMenu = nullptr;
    QMenu* selectSubMenu = nullptr;
    QMenu* windowSubMenu = nullptr;
    QMenu* helpSubMenu = nullptr;

    // Commands that are no single call on the main window.
    void M1P1_showAboutScreen();
    void M1P5_hideApplication();
    void M1P6_tryToQuitApplicationFromMenu();
    void M3_findButtonPressed();
    void M4P6_showToolvaneWindow();
    void M4_showScanResultsPressed();
    // On the extensions screen they act on the group its outline shows.
    void M5P1_selectAllPressed();
    void M5P3_deselectAllPressed();
    void M6P1_closeButtonPressed();
    void M6P2_minimizerButtonPressed();
    void M6P3_fullScreenActionPressed();
    void M7P1_showHelp();
    void M7P2_productTourPressed();
    void M7P4_createReportPressed();
    void M7P6_contactUsPressed();
    void M7P6_newsPressed();
    void M7P7_updateApplicationsDataPressed();
    void emailButtonPressed();

    // The share e-mail: "mailto:" with the address, then "SUBJECT=" and
    // "BODY=" with their texts escaped, opened by the user's mail program.
    static QUrl emailURLWithAddress(const QString& address, const QString& subject, const QString& body);

private:
    void awakeFromNib();
    void buildApplicationMenu();
    void buildFileMenu();
    void buildViewMenu();
    void buildSelectMenu();
    void buildWindowMenu();
    void buildHelpMenu();
    void prepareShareItems();
    void setTitles();
    QMenu* addMenu(QMenu*& menu, const char* name);
    // An item of the menu bound to the command, named after its outlet.
    QAction* addItem(QMenu* menu, const char* name, std::function<void()> command, const QKeySequence& keys = {});
    // A command of the main window's controller, after the tour closes;
    // nothing without a main window.
    std::function<void()> onMainWindow(void (WindowController::*command)(), bool closeTour = true);
    void runWithClosedTour(const std::function<void()>& command);

    WindowController* mainWindowCtrl() const;
    ApplicationsVC* applicationsVC() const;
    // The extensions outline while the extensions screen shows.
    AppDepExtensionsVC* extensionsOutline() const;
    std::shared_ptr<RemoveFromNotificationWindow> fastRemoveCtrl() const;
    bool isMainWindowKey() const;
    bool isFastRemoveWindowKey() const;
    bool isReviewShown() const;
    static bool isUserFolderAccessible();

    // Validation, in the order its rules apply.
    bool validateWindowItem(QAction& item);
    bool validateScreenItem(QAction& item, bool& handled);
    bool validateSelectionItem(QAction& item, bool& handled);

    AppDelegate* m_pAppDelegate;
    std::unique_ptr<Platform::MenuValidator> m_validator;
    std::unique_ptr<MainMenuEditCommands> m_editCommands;
    std::vector<QMenu*> m_menus;
    // Items whose target is the delegate; the standard Edit items are not.
    std::vector<QAction*> m_commandItems;
    bool m_windowMiniaturized = false;
    // The About window's controller made last.
    std::unique_ptr<AboutWC> m_aboutWC;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
