/*
 * Builds one set of menus and routes each triggered item to the window or service that carries it
 * out. The constructor has awakeFromNib create the menus, set their titles and hand them to the
 * validator, and after that it gives menu bars to the windows; each bar shows the same shared
 * QMenu objects from m_menus. Commands look up their window controller through the application
 * delegate at the moment they run, so windows may come and go between triggers. Close, minimize
 * and full screen pick their target by the active window, and Select All and Deselect All by the
 * screen shown. The menus have no parent, and the destructor frees them.
 */
#include "Views/Main/MainMenuDelegate.h"

#include "Core/AppNotification.h"
#include "Core/EmailGenerator.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"
#include "Network/NSURLUTMmarks.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Network/SharingMessages.h"
#include "Network/UI/NewsDialogWC.h"
#include "Network/UI/ToolvaneDialogWC.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/LiteralTitle.h"
#include "Platform/UI/Widgets/ApplicationActivation.h"
#include "Platform/UI/Widgets/MenuStyle.h"
#include "Platform/Workspace/MailComposer.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/OpenFailureAlert.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Dialogs/OverlayVC.h"
#include "Views/Dialogs/AboutWC.h"
#include "Views/Dialogs/Preferences/PreferencesWC.h"
#include "Views/Dialogs/SoftwareUpdatePresenter.h"
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/MainMenuEditCommands.h"
#include "Views/Main/RemoveFromNotificationWindow.h"
#include "Views/Main/WindowController.h"
#include "Views/Texts/KnowledgeBaseUpdateDialogLocalizable.h"
#include "Views/Texts/MainMenuLocalizable.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {

using Title = Platform::LiteralTitle;

// Where the pages the Help menu opens lie on the maker's web site.
const char* const kHelpPath = "/help/brisko/";

// The value of ApplicationsVC::screenState() that extensionsOutline() looks for. If it stops
// matching the screen's own number, Select All and Deselect All go to the main window's controller
// instead of the outline.
constexpr unsigned kExtensionsScreen = 2;

// The knowledge base's answers to a check the user asked for.
constexpr int kKnowledgeBaseUpToDate = 1;
// Any other result, including the 0 reported when there is no updater, is told to the user as a
// failed update.
constexpr int kKnowledgeBaseUpdated = 2;

} // namespace

// The menus are built before any window is looked at, because makeMenuBar reads m_menus. Each kind
// of window controller is then covered twice: by a signal for one made later, and directly for one
// that already exists. With a null application delegate the menus are still built, but no window
// gets a bar.
MainMenuDelegate::MainMenuDelegate(AppDelegate* appDelegate, QObject* parent)
    : QObject(parent)
    , m_pAppDelegate(appDelegate)
    , m_validator(std::make_unique<Platform::MenuValidator>(*this))
    , m_editCommands(std::make_unique<MainMenuEditCommands>())
{
    // Set before awakeFromNib registers the alternate items, whose visibility depends on this
    // answer.
    m_validator->setOptionKeyState([] { return WindowController::isOptionKeyHeld(); });
    awakeFromNib();
    if (m_pAppDelegate) {
        connect(m_pAppDelegate, &AppDelegate::mainWindowControllerCreated, this,
            [this](WindowController* controller) { controller->setMainMenuBar(makeMenuBar(controller->window())); });
        // The signal is not repeated for a controller made before the connection, so that one gets
        // its bar here.
        if (WindowController* controller = m_pAppDelegate->getMainWindowCtrl())
            controller->setMainMenuBar(makeMenuBar(controller->window()));
        // The window reviewing a removal the helper asked for often shows
        // alone: it has the menus too, and with them their keys.
        const auto giveMenuBar = [self = QPointer<MainMenuDelegate>(this)](RemoveFromNotificationWindow* controller) {
            // The maker can be called after the delegate is gone. The QPointer then reads null and
            // the window gets no bar, where a plain captured this would dangle.
            controller->setMenuBarMaker([self](QWidget* window) { return self ? self->makeMenuBar(window) : nullptr; });
        };
        connect(m_pAppDelegate, &AppDelegate::fastRemoveControllerCreated, this, giveMenuBar);
        // As with the main window, a review window that already exists has missed the signal.
        if (const auto fastRemove = m_pAppDelegate->getFastRemoveCtrl())
            giveMenuBar(fastRemove.get());
    }
}

MainMenuDelegate::~MainMenuDelegate()
{
    // Both observers capture this and were added under the same token, so this one call takes both
    // away before the members start to go.
    Platform::NotificationCenter::defaultCenter().removeObserver(m_observerToken.get());
    // The validator was given the menus and a reference to this object, so it goes before either
    // does.
    m_validator.reset();
    // The menus were made without a parent, so nothing else deletes them. Their items and submenus
    // are their children and go with them.
    for (QMenu* menu : m_menus)
        delete menu;
}

// Runs once, from the constructor, and depends on its order. The build methods must come first,
// because the visibility, sharing and title steps use the item pointers without a null check. The
// menus reach the validator after they are filled and after the alternates are registered.
void MainMenuDelegate::awakeFromNib()
{
    auto& center = Platform::NotificationCenter::defaultCenter();
    center.addObserver(m_observerToken, QStringLiteral("windowDidMiniaturizeNotification"),
        [this](const Platform::Notification&) { m_windowMiniaturized = true; });
    center.addObserver(m_observerToken, QStringLiteral("windowDidDeminiaturizeNotification"),
        [this](const Platform::Notification&) { m_windowMiniaturized = false; });
    m_windowMiniaturized = false;

    buildApplicationMenu();
    buildFileMenu();
    addMenu(editSubMenu, "editSubMenu");
    m_editCommands->addStandardItems(*editSubMenu);
    editSubMenu->addSeparator();
    // This submenu has no member of its own and is not in m_menus. setTitles finds it again by the
    // object name set here, so the two names must stay equal or the submenu is left without a
    // title.
    auto* find = editSubMenu->addMenu(QString());
    find->setObjectName(QStringLiteral("editFindMenuItem"));
    editFindFindMenuItem = addItem(
        find, "editFindFindMenuItem", [this] { M3_findButtonPressed(); }, QKeySequence("Ctrl+F"));
    editSubMenu->addSeparator();
    m_editCommands->addTransformations(*editSubMenu);
    buildViewMenu();
    buildSelectMenu();
    buildWindowMenu();
    buildHelpMenu();

    // Shown only while Option is held; the two never show.
    m_validator->setAlternate(M7P4_createReportMenuItem);
    m_validator->setAlternate(M7P7_updateApplicationsDataMenuItem);
    // Both of these items were added with an empty command, so a trigger of either would do
    // nothing.
    M7P5_resetDefaultsMenuItem->setVisible(false);
    M1P4_showRateMenuItem->setVisible(false);

    prepareShareItems();
    SoftwareUpdatePresenter::install();
    // m_menus holds the seven top-level menus; the share and Find submenus are not in it and are
    // not passed on separately.
    for (QMenu* menu : m_menus) {
        m_validator->addMenu(menu);
        Platform::MenuStyle::applyTo(*menu);
    }

    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(M1_appMenuItem, UIAccessibilityID::menuItemApp());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
        M1P4_showRateMenuItem, UIAccessibilityID::menuItemRate());
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(
        M1P1_showAboutMenuItem, UIAccessibilityID::menuItemAboutApp());
    setTitles();
}

// Makes a top-level menu and stores it in the caller's member through the reference. It gets no
// parent because several bars may show it and it must outlive each of them. The order of calls
// decides the order in the bar, since makeMenuBar walks m_menus from front to back.
QMenu* MainMenuDelegate::addMenu(QMenu*& menu, const char* name)
{
    menu = new QMenu;
    menu->setObjectName(QString::fromLatin1(name));
    m_menus.push_back(menu);
    return menu;
}

// The item belongs to its menu and starts without a text; setTitles or prepareShareItems fills
// that in later. A new item therefore needs a title there as well, or it shows blank. An empty
// command is allowed.
QAction* MainMenuDelegate::addItem(
    QMenu* menu, const char* name, std::function<void()> command, const QKeySequence& keys)
{
    auto* item = menu->addAction(QString());
    item->setObjectName(QString::fromLatin1(name));
    // Key equivalents act in every window of the program, as the Mac's one
    // menu bar does; validation decides whether they act now.
    item->setShortcut(keys);
    item->setShortcutContext(Qt::ApplicationShortcut);
    connect(item, &QAction::triggered, this, [command = std::move(command)] {
        // Calling an empty std::function throws, and some items are added with {} as their
        // command.
        if (command)
            command();
    });
    m_commandItems.push_back(item);
    return item;
}

// For commands that go out as notifications and need no window controller. onMainWindow closes the
// tour in the same way for calls on the controller.
void MainMenuDelegate::runWithClosedTour(const std::function<void()>& command)
{
    OverlayVC::postCloseOverlayNotification();
    command();
}

// Returns a closure and calls nothing yet. The controller is looked up when the item is triggered,
// so items built before the main window exists work once it does. The tour is told to close even
// when there turns out to be no main window.
std::function<void()> MainMenuDelegate::onMainWindow(void (WindowController::*command)(), bool closeTour)
{
    return [this, command, closeTour] {
        if (closeTour)
            OverlayVC::postCloseOverlayNotification();
        if (WindowController* controller = mainWindowCtrl())
            (controller->*command)();
    };
}

void MainMenuDelegate::buildApplicationMenu()
{
    addMenu(appSubMenu, "appSubMenu");
    // This is the entry that stands for the menu in a bar. It belongs to the menu and is not made
    // by addItem, so it is not among m_commandItems.
    M1_appMenuItem = appSubMenu->menuAction();
    M1P1_showAboutMenuItem = addItem(appSubMenu, "M1P1_showAboutMenuItem", [this] { M1P1_showAboutScreen(); });
    M1P4_showRateMenuItem = addItem(appSubMenu, "M1P4_showRateMenuItem", {});
    appSubMenu->addSeparator();
    M1P2_openPreferencesMenuItem = addItem(
        appSubMenu, "M1P2_openPreferencesMenuItem", [] { PreferencesWC::ShowPreferences(); }, QKeySequence("Ctrl+,"));
    checkForUpdatesMenuItem
        = addItem(appSubMenu, "checkForUpdatesMenuItem", [] { Platform::SoftwareUpdater::shared().checkForUpdates(); });
    appSubMenu->addSeparator();
    shareSubMenu = appSubMenu->addMenu(QString());
    shareSubMenu->setObjectName(QStringLiteral("shareMenuItem"));
    // No system service posts to either site here; their items stay hidden.
    twitterMenuItem = addItem(shareSubMenu, "twitterMenuItem", {});
    facebookMenuItem = addItem(shareSubMenu, "facebookMenuItem", {});
    emailMenuItem = addItem(shareSubMenu, "emailMenuItem", [this] { emailButtonPressed(); });
    appSubMenu->addSeparator();
    M1P5_hideApplicationMenuItem = addItem(
        appSubMenu, "M1P5_hideApplicationMenuItem", [this] { M1P5_hideApplication(); }, QKeySequence("Ctrl+H"));
    appSubMenu->addSeparator();
    M1P6_tryToQuitApplicationFromMenuMenuItem = addItem(
        appSubMenu, "M1P6_tryToQuitApplicationFromMenuMenuItem", [this] { M1P6_tryToQuitApplicationFromMenu(); },
        QKeySequence("Ctrl+Q"));
}

void MainMenuDelegate::buildFileMenu()
{
    addMenu(fileSubMenu, "fileSubMenu");
    M2P1_refreshMenuItem = addItem(
        fileSubMenu, "M2P1_refreshMenuItem", onMainWindow(&WindowController::refreshPressed), QKeySequence("Ctrl+R"));
    fileSubMenu->addSeparator();
    M2P2_uninstallApplicationMenuItem = addItem(fileSubMenu, "M2P2_uninstallApplicationMenuItem",
        onMainWindow(&WindowController::uninstallApplicationPressed), QKeySequence("Ctrl+O"));
    M2P3_resetApplicationMenuItem = addItem(
        fileSubMenu, "M2P3_resetApplicationMenuItem", onMainWindow(&WindowController::resetApplicationPressed));
    fileSubMenu->addSeparator();
    M2P4_revealInFinderMenuItem = addItem(
        fileSubMenu, "M2P4_revealInFinderMenuItem",
        [this] { runWithClosedTour(&AppNotification::CreateRevealInFinderNotification); },
        QKeySequence("Ctrl+Shift+R"));
    M2P5_getInfoPressedMenuItem = addItem(
        fileSubMenu, "M2P5_getInfoPressedMenuItem",
        [this] { runWithClosedTour(&AppNotification::CreateGetInfoNotification); }, QKeySequence("Ctrl+I"));
}

// Seven of the items become checkable. Qt flips the mark of a checkable action on each trigger,
// and these share no QActionGroup, so it is validation, not the click, that has to leave the right
// ones checked.
void MainMenuDelegate::buildViewMenu()
{
    addMenu(viewSubMenu, "viewSubMenu");
    M4P1_showApplicationsMenuItem = addItem(viewSubMenu, "M4P1_showApplicationsMenuItem",
        onMainWindow(&WindowController::showApplications), QKeySequence("Ctrl+1"));
    M4P2_showLeftoversMenuItem = addItem(viewSubMenu, "M4P2_showLeftoversMenuItem",
        onMainWindow(&WindowController::showLeftovers), QKeySequence("Ctrl+2"));
    M4P7_showExtensionsMenuItem = addItem(viewSubMenu, "M4P7_showExtensionsMenuItem",
        onMainWindow(&WindowController::showExtensions), QKeySequence("Ctrl+3"));
    viewSubMenu->addSeparator();
    M4P3_allApplicationsMenuItem
        = addItem(viewSubMenu, "M4P3_allApplicationsMenuItem", onMainWindow(&WindowController::allApplicationsPressed));
    M4P4_largeAndOldMenuItem
        = addItem(viewSubMenu, "M4P4_largeAndOldMenuItem", onMainWindow(&WindowController::largeAndOldPressed));
    M4P5_selectedApplicationsMenuItem = addItem(
        viewSubMenu, "M4P5_selectedApplicationsMenuItem", onMainWindow(&WindowController::selectedApplicationsPressed));
    viewSubMenu->addSeparator();
    M4_showScanResultsMenuItem = addItem(
        viewSubMenu, "M4_showScanResultsMenuItem", [this] { M4_showScanResultsPressed(); }, QKeySequence("Ctrl+0"));
    viewSubMenu->addSeparator();
    M4P6_showToolvaneMenuItem
        = addItem(viewSubMenu, "M4P6_showToolvaneMenuItem", [this] { M4P6_showToolvaneWindow(); });
    // Validation checks the screen, the filter and the summary shown.
    for (QAction* item : { M4P1_showApplicationsMenuItem, M4P2_showLeftoversMenuItem, M4P7_showExtensionsMenuItem,
             M4P3_allApplicationsMenuItem, M4P4_largeAndOldMenuItem, M4P5_selectedApplicationsMenuItem,
             M4_showScanResultsMenuItem })
        item->setCheckable(true);
}

void MainMenuDelegate::buildSelectMenu()
{
    addMenu(selectSubMenu, "selectSubMenu");
    M5P1_selectAllMenuItem = addItem(
        selectSubMenu, "M5P1_selectAllMenuItem", [this] { M5P1_selectAllPressed(); }, QKeySequence("Ctrl+A"));
    M5P3_deselectAllMenuItem = addItem(
        selectSubMenu, "M5P3_deselectAllMenuItem", [this] { M5P3_deselectAllPressed(); }, QKeySequence("Ctrl+Shift+A"));
    selectSubMenu->addSeparator();
    // Goes to the main window's controller whichever screen shows, while the two items above first
    // ask for the extensions outline.
    M5P2_resetApplicationsMenuItem = addItem(
        selectSubMenu, "M5P2_resetApplicationsMenuItem", onMainWindow(&WindowController::resetApplicationsPressed));
}

// These items are bound to methods of this class and not through onMainWindow, because they act on
// the active window, which need not be the main one.
void MainMenuDelegate::buildWindowMenu()
{
    addMenu(windowSubMenu, "windowSubMenu");
    M6P1_closeButtonMenuItem = addItem(
        windowSubMenu, "M6P1_closeButtonMenuItem", [this] { M6P1_closeButtonPressed(); }, QKeySequence("Ctrl+W"));
    M6P2_minimizerButtonMenuItem = addItem(
        windowSubMenu, "M6P2_minimizerButtonMenuItem", [this] { M6P2_minimizerButtonPressed(); },
        QKeySequence("Ctrl+M"));
    M6P3_fullScreenActionMenuItem = addItem(
        windowSubMenu, "M6P3_fullScreenActionMenuItem", [this] { M6P3_fullScreenActionPressed(); },
        QKeySequence(Qt::Key_F11));
}

// The how-to item passes false for closeTour, because its command shows the overlay that the other
// main window commands ask to close.
void MainMenuDelegate::buildHelpMenu()
{
    addMenu(helpSubMenu, "helpSubMenu");
    M7P1_showHelpMenuItem = addItem(
        helpSubMenu, "M7P1_showHelpMenuItem", [this] { M7P1_showHelp(); }, QKeySequence(Qt::Key_F1));
    // The tour's first slide names Command-/ as the way to see it again.
    howToUseThisFeatureMenuItem = addItem(helpSubMenu, "howToUseThisFeatureMenuItem",
        onMainWindow(&WindowController::showHowToUseAppOverlay, false), QKeySequence("Ctrl+/"));
    M7P2_productTourMenuItem = addItem(helpSubMenu, "M7P2_productTourMenuItem", [this] { M7P2_productTourPressed(); });
    newsMenuItem = addItem(helpSubMenu, "newsMenuItem", [this] { M7P6_newsPressed(); });
    helpSubMenu->addSeparator();
    M7P6_contactUsMenuItem = addItem(helpSubMenu, "M7P6_contactUsMenuItem", [this] { M7P6_contactUsPressed(); });
    M7P4_createReportMenuItem
        = addItem(helpSubMenu, "M7P4_createReportMenuItem", [this] { M7P4_createReportPressed(); });
    M7P7_updateApplicationsDataMenuItem
        = addItem(helpSubMenu, "M7P7_updateApplicationsDataMenuItem", [this] { M7P7_updateApplicationsDataPressed(); });
    M7P5_resetDefaultsMenuItem = addItem(helpSubMenu, "M7P5_resetDefaultsMenuItem", {});
}

void MainMenuDelegate::prepareShareItems()
{
    twitterMenuItem->setVisible(false);
    facebookMenuItem->setVisible(false);
    // The mail item takes its text from the mail composer, which is why setTitles leaves it out.
    emailMenuItem->setText(Title::forQt(Platform::MailComposer::serviceTitle()));
}

// Fills in texts and changes nothing else, but it uses the menu and item pointers unchecked, so
// all the build methods must have run before it.
void MainMenuDelegate::setTitles()
{
    const QString name = PromoManager::getAppName();
    appSubMenu->setTitle(Title::forQt(name));
    M1P1_showAboutMenuItem->setText(Title::forQt(MainMenuLocalizable::aboutApp(name)));
    M1P2_openPreferencesMenuItem->setText(Title::forQt(MainMenuLocalizable::preferences()));
    checkForUpdatesMenuItem->setText(Title::forQt(MainMenuLocalizable::checkForUpdates()));
    M1P4_showRateMenuItem->setText(Title::forQt(MainMenuLocalizable::rateApp(name)));
    M1P5_hideApplicationMenuItem->setText(Title::forQt(MainMenuLocalizable::hideApp(name)));
    M1P6_tryToQuitApplicationFromMenuMenuItem->setText(Title::forQt(MainMenuLocalizable::quitApp(name)));
    shareSubMenu->setTitle(Title::forQt(MainMenuLocalizable::share()));

    const std::pair<QMenu*, QString> menus[] = {
        { fileSubMenu, MainMenuLocalizable::file() },
        { editSubMenu, MainMenuLocalizable::edit() },
        { viewSubMenu, MainMenuLocalizable::view() },
        { selectSubMenu, MainMenuLocalizable::select() },
        { windowSubMenu, MainMenuLocalizable::window() },
        { helpSubMenu, MainMenuLocalizable::help() },
    };
    for (const auto& [menu, title] : menus)
        menu->setTitle(Title::forQt(title));
    if (auto* find = editSubMenu->findChild<QMenu*>(QStringLiteral("editFindMenuItem")))
        find->setTitle(Title::forQt(MainMenuLocalizable::editFind()));

    // A new item made by addItem needs a row here, or a line above if its title contains the
    // program's name in the application menu.
    const std::pair<QAction*, QString> items[] = {
        { M2P1_refreshMenuItem, MainMenuLocalizable::rescan() },
        { M2P2_uninstallApplicationMenuItem, MainMenuLocalizable::uninstallApplication() },
        { M2P3_resetApplicationMenuItem, MainMenuLocalizable::resetApplication() },
        { M2P4_revealInFinderMenuItem, MainMenuLocalizable::revealInFinder() },
        { M2P5_getInfoPressedMenuItem, MainMenuLocalizable::getInfo() },
        { editFindFindMenuItem, MainMenuLocalizable::editFindFind() },
        { M4P1_showApplicationsMenuItem, MainMenuLocalizable::applications() },
        { M4P2_showLeftoversMenuItem, MainMenuLocalizable::remains() },
        { M4P7_showExtensionsMenuItem, MainMenuLocalizable::extensions() },
        { M4P3_allApplicationsMenuItem, MainMenuLocalizable::allApplications() },
        { M4P4_largeAndOldMenuItem, MainMenuLocalizable::largeAndOld() },
        { M4P5_selectedApplicationsMenuItem, MainMenuLocalizable::selectedApplications() },
        { M4_showScanResultsMenuItem, MainMenuLocalizable::showScanResults() },
        { M4P6_showToolvaneMenuItem, MainMenuLocalizable::helpDesk() },
        { M5P1_selectAllMenuItem, MainMenuLocalizable::selectAllApplications() },
        { M5P2_resetApplicationsMenuItem, MainMenuLocalizable::resetAllApplications() },
        { M5P3_deselectAllMenuItem, MainMenuLocalizable::deselectAll() },
        { M6P1_closeButtonMenuItem, MainMenuLocalizable::close() },
        { M6P2_minimizerButtonMenuItem, MainMenuLocalizable::minimize() },
        { M6P3_fullScreenActionMenuItem, MainMenuLocalizable::enterFullScreen() },
        { M7P1_showHelpMenuItem, MainMenuLocalizable::helpApp(name) },
        { M7P2_productTourMenuItem, MainMenuLocalizable::productTour() },
        { M7P4_createReportMenuItem, MainMenuLocalizable::createReport() },
        { M7P5_resetDefaultsMenuItem, MainMenuLocalizable::resetUserDefaults() },
        { M7P6_contactUsMenuItem, MainMenuLocalizable::contactUs() },
        { M7P7_updateApplicationsDataMenuItem, MainMenuLocalizable::updateApplicationsData() },
        { newsMenuItem, MainMenuLocalizable::news() },
        { howToUseThisFeatureMenuItem, MainMenuLocalizable::howToUseThisFeature() },
    };
    for (const auto& [item, title] : items)
        item->setText(Title::forQt(title));
}

// QMenuBar::addMenu does not take ownership, so the same menus can sit in several bars and survive
// the deletion of any one. The bars therefore share their state: an item disabled, hidden or
// checked for one window is so in the others too.
QMenuBar* MainMenuDelegate::makeMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("mainMenu"));
    for (QMenu* menu : m_menus)
        bar->addMenu(menu);
    return bar;
}

// Asked anew on each call and not cached. It can be null, so callers check it or first call
// isMainWindowKey, which does.
WindowController* MainMenuDelegate::mainWindowCtrl() const
{
    return m_pAppDelegate ? m_pAppDelegate->getMainWindowCtrl() : nullptr;
}

ApplicationsVC* MainMenuDelegate::applicationsVC() const
{
    WindowController* controller = mainWindowCtrl();
    return controller ? controller->getApplicationsVC() : nullptr;
}

std::shared_ptr<RemoveFromNotificationWindow> MainMenuDelegate::fastRemoveCtrl() const
{
    return m_pAppDelegate ? m_pAppDelegate->getFastRemoveCtrl() : nullptr;
}

// Tests for the main window itself: while a dialog in front of it is the active window, this is
// false.
bool MainMenuDelegate::isMainWindowKey() const
{
    WindowController* controller = mainWindowCtrl();
    return controller && QApplication::activeWindow() == controller->window();
}

bool MainMenuDelegate::isFastRemoveWindowKey() const
{
    const auto fastRemove = fastRemoveCtrl();
    // The window is checked for null as well, because activeWindow() is null while no window of
    // the program is active and the two nulls would compare equal.
    return fastRemove && fastRemove->window() && QApplication::activeWindow() == fastRemove->window();
}

void MainMenuDelegate::M1P5_hideApplication()
{
    // The desktop shows no hidden program again: its windows go down into
    // the task bar, where the user finds them.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // testFlag wants all bits of the value present. Qt::Popup is 0x9, so a tool window (0xB)
        // and a tooltip (0xD) contain it too and are passed over along with open menus.
        if (window->isVisible() && window->isWindow() && !window->windowFlags().testFlag(Qt::Popup)
            && !window->windowFlags().testFlag(Qt::ToolTip))
            window->showMinimized();
    }
}

// The main window's controller comes first, even if a review window is open as well. Without it
// the review window is asked, and with neither the program ends directly.
void MainMenuDelegate::M1P6_tryToQuitApplicationFromMenu()
{
    if (WindowController* controller = mainWindowCtrl()) {
        controller->tryToQuitApplicationFromMenu();
        return;
    }
    if (const auto fastRemove = fastRemoveCtrl()) {
        // Termination is handed over as a block and not called here, so it is for the review
        // window's controller to run it as part of closing.
        fastRemove->closeWithOkBlock([] { AppDelegate::terminateApplication(); });
        return;
    }
    AppDelegate::terminateApplication();
}

// Looks up no window and, unlike the onMainWindow commands, does not ask the tour to close.
void MainMenuDelegate::M3_findButtonPressed()
{
    AppNotification::CreateFindInActiveViewNotification();
}

void MainMenuDelegate::M4P6_showToolvaneWindow()
{
    ToolvaneDialogWC::pleaseShowWindow();
}

// One item both shows and hides the results. The choice rests on what the screen reports, not on
// the item's check mark, which Qt has already flipped by the time the command runs.
void MainMenuDelegate::M4_showScanResultsPressed()
{
    ApplicationsVC* screen = applicationsVC();
    if (!screen)
        return;
    if (screen->scanResultsVisible())
        screen->hideScanResults();
    else
        screen->showScanResults();
}

// In state 2 this gives the screen's outline; in another state, or without a screen, it gives
// null. Callers take null as the sign to use the main window's controller.
AppDepExtensionsVC* MainMenuDelegate::extensionsOutline() const
{
    ApplicationsVC* screen = applicationsVC();
    return screen && screen->screenState() == kExtensionsScreen ? screen->appDepExtensionsVC() : nullptr;
}

// Just one target gets the command: the outline if there is one, otherwise the main window's
// controller.
void MainMenuDelegate::M5P1_selectAllPressed()
{
    OverlayVC::postCloseOverlayNotification();
    if (AppDepExtensionsVC* outline = extensionsOutline())
        outline->doSelectAll();
    else if (WindowController* controller = mainWindowCtrl())
        controller->selectAllPressed();
}

void MainMenuDelegate::M5P3_deselectAllPressed()
{
    OverlayVC::postCloseOverlayNotification();
    if (AppDepExtensionsVC* outline = extensionsOutline()) {
        // With the outline shown but no current group, nothing is deselected; the command does not
        // fall through to the main window.
        if (const auto& group = outline->currentGroup())
            group->deselectAll();
    } else if (WindowController* controller = mainWindowCtrl()) {
        controller->deselectAllPressed();
    }
}

// The main and review windows close through their controllers. Each branch returns, so the plain
// close at the end does not reach the same window a second time.
void MainMenuDelegate::M6P1_closeButtonPressed()
{
    if (isMainWindowKey()) {
        mainWindowCtrl()->closeButtonPressed();
        return;
    }
    if (isFastRemoveWindowKey()) {
        // The empty block means nothing follows the close, unlike Quit, which passes termination
        // here.
        fastRemoveCtrl()->closeWithOkBlock({});
        return;
    }
    // Other windows, such as dialogs, get an ordinary close event, which they may refuse. The
    // pointer is null while no window of the program is active.
    if (QWidget* key = QApplication::activeWindow())
        key->close();
}

// With any other window active, such as a dialog, neither branch applies and nothing happens. The
// full screen command chooses its target in the same way.
void MainMenuDelegate::M6P2_minimizerButtonPressed()
{
    if (isMainWindowKey())
        mainWindowCtrl()->minimizerButtonHandler();
    else if (isFastRemoveWindowKey())
        fastRemoveCtrl()->minimizerButtonHandler();
}

void MainMenuDelegate::M6P3_fullScreenActionPressed()
{
    if (isMainWindowKey())
        mainWindowCtrl()->fullScreenAction();
    else if (isFastRemoveWindowKey())
        fastRemoveCtrl()->fullScreenButtonHandler();
}

void MainMenuDelegate::M7P1_showHelp()
{
    OpenFailureAlert::openMakersPage(QString::fromLatin1(kHelpPath), false, QApplication::activeWindow());
}

void MainMenuDelegate::M7P2_productTourPressed()
{
    OpenFailureAlert::openMakersPage(AboutWC::kProductTourPath, true, QApplication::activeWindow());
}

void MainMenuDelegate::M7P4_createReportPressed()
{
    // Without a separator instance there is nothing to report on, and the command ends silently.
    if (const auto separator = DependenciesTreeSeparator::GetInstance())
        separator->saveReport();
}

// A visible About window is brought forward and kept. One that was closed or hidden is not reused:
// a new controller is made, and the assignment then destroys the old one.
void MainMenuDelegate::M1P1_showAboutScreen()
{
    if (m_aboutWC && m_aboutWC->window()->isVisible()) {
        m_aboutWC->window()->raise();
        m_aboutWC->window()->activateWindow();
        return;
    }
    m_aboutWC = std::make_unique<AboutWC>();
    m_aboutWC->showWindow();
}

void MainMenuDelegate::M7P6_contactUsPressed()
{
    Platform::ApplicationActivation::activateIgnoringOtherApps();
    SupportDialogWC::pleaseShowWindow();
}

void MainMenuDelegate::M7P6_newsPressed()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The available geometry leaves out space such as the task bar. An area of 1920 by 1040 at the
    // origin gives the centre (960, 520); without a screen the empty rectangle gives (0, 0).
    const QRectF frame = screen ? QRectF(screen->availableGeometry()) : QRectF();
    NewsDialogWC::sharedController()->showAtPosition(frame.center(), QPointF(0.5, 0.5));
}

// Both ways out, no updater and a finished update, report through the same tell function, so the
// user gets an alert in either case.
void MainMenuDelegate::M7P7_updateApplicationsDataPressed()
{
    const auto knowledgeBase = KnowledgeBase::sharedInstance();
    const auto updater = knowledgeBase ? knowledgeBase->updater() : nullptr;
    // The answer may arrive after the delegate is gone, and it may also go while the modal alert
    // runs its event loop. The QPointer turns both cases into a null that can be checked.
    const QPointer<MainMenuDelegate> self(this);
    const auto tell = [self](int result) {
        using Texts = KnowledgeBaseUpdateDialogLocalizable;
        std::shared_ptr<Platform::Alert> alert;
        if (result == kKnowledgeBaseUpToDate)
            alert = ColoredAlert::ColoredAlertWithMessageText(
                Texts::upToDateTitle(), Texts::okButtonTitle(), Texts::upToDateMessage());
        else if (result == kKnowledgeBaseUpdated)
            alert = ColoredAlert::ColoredAlertWithMessageText(
                Texts::updatedTitle(), Texts::rescanButtonTitle(), Texts::cancelButtonTitle(), Texts::updatedMessage());
        else
            alert = ColoredAlert::ColoredAlertWithMessageText(
                Texts::cantUpdateTitle(), Texts::okButtonTitle(), Texts::cantUpdateMessage());
        // Blocks until the user answers, so self has to be tested after this call and not before
        // it.
        const long response = alert->runModal();
        // A rescan follows only a real update answered with the default button. Triggering the
        // menu item takes the same path as a click: the tour closes, then the main window's
        // controller refreshes.
        if (result == kKnowledgeBaseUpdated && response == Platform::Alert::DefaultReturn && self)
            self->M2P1_refreshMenuItem->trigger();
    };
    if (!updater) {
        // 0 is neither 1 nor 2, so tell takes its last branch and shows the message that the data
        // could not be updated.
        tell(0);
        return;
    }
    // The function captures nothing but the QPointer, so it can be run after this method has
    // returned.
    updater->forceUpdateByUserWithCompletion(tell);
}

QUrl MainMenuDelegate::emailURLWithAddress(const QString& address, const QString& subject, const QString& body)
{
    // One arg call with three texts replaces all the markers in a single pass. Chained calls would
    // search the inserted text again and could take an escape such as %20 for marker 20. The @ is
    // exempt from escaping so that an address stays readable as one.
    const QString link = QStringLiteral("mailto:%1?%2&%3")
                             .arg(QString::fromLatin1(QUrl::toPercentEncoding(address, "@")),
                                 QStringLiteral("SUBJECT=") + EmailGenerator::encodedString(subject),
                                 QStringLiteral("BODY=") + EmailGenerator::encodedString(body));
    // The parts are escaped already, so the link is parsed as encoded and not escaped a second
    // time. Strict mode yields an invalid QUrl for a malformed link instead of repairing it.
    // toLatin1 cannot carry characters outside Latin-1, so the encoded texts must be free of them.
    return QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
}

// The address is left empty, so the link begins with "mailto:?SUBJECT=" and the user fills in the
// recipient.
void MainMenuDelegate::emailButtonPressed()
{
    const auto product = PromoManager::productType();
    const QUrl url = emailURLWithAddress(QString(),
        SharingMessages::messageWithMessageType(SharingMessagesTypeEmailSubject, product),
        SharingMessages::messageWithMessageType(SharingMessagesTypeEmailBody, product));
    Platform::URLOpener::shared()->openURL(url);
}
