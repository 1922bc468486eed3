/*
 * Checks which commands of the menu bar are shown, enabled and titled how in each state of the
 * program, and what they do: per screen, during a review, under a sheet, with the window minimised
 * or in full screen, and with Option held. The fixture's enabled(), title() and shown() first send
 * aboutToShow to the menu that holds the item, so they read the state of that moment, while item()
 * reads what the last validation left. Effects are waited for on the run loop. Where a key must do
 * nothing, the main queue is drained before the screen is looked at, so that a postponed effect
 * would still be noticed.
 */
#include <gtest/gtest.h>

#include "Views/MainMenu/MainMenuFixture.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "Network/PromoSettings.h"
#include "TestHttpsServer.h"
#include "TestSigningKey.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Dialogs/Preferences/PreferencesWC.h"
#include "Views/Dialogs/Preferences/PreferencesWindow.h"
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Main/MainWindowContentView.h"
#include "fixtures/SampleMac.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrlQuery>

namespace MainMenuTestFile {

namespace {

using MainMenuFixture::MainMenuTest;

// The commands whose target is the menu's delegate, by outlet.
const QStringList kCommandItems = {
    "uaid:MenuBar-AboutAppMenuItem",
    "M1P2_openPreferencesMenuItem",
    "checkForUpdatesMenuItem",
    "M1P5_hideApplicationMenuItem",
    "M1P6_tryToQuitApplicationFromMenuMenuItem",
    "emailMenuItem",
    "M2P1_refreshMenuItem",
    "M2P2_uninstallApplicationMenuItem",
    "M2P3_resetApplicationMenuItem",
    "M2P4_revealInFinderMenuItem",
    "M2P5_getInfoPressedMenuItem",
    "editFindFindMenuItem",
    "M4P1_showApplicationsMenuItem",
    "M4P2_showLeftoversMenuItem",
    "M4P7_showExtensionsMenuItem",
    "M4P3_allApplicationsMenuItem",
    "M4P4_largeAndOldMenuItem",
    "M4P5_selectedApplicationsMenuItem",
    "M4_showScanResultsMenuItem",
    "M4P6_showToolvaneMenuItem",
    "M5P1_selectAllMenuItem",
    "M5P3_deselectAllMenuItem",
    "M5P2_resetApplicationsMenuItem",
    "M6P1_closeButtonMenuItem",
    "M6P2_minimizerButtonMenuItem",
    "M6P3_fullScreenActionMenuItem",
    "M7P1_showHelpMenuItem",
    "howToUseThisFeatureMenuItem",
    "M7P2_productTourMenuItem",
    "newsMenuItem",
    "M7P6_contactUsMenuItem",
};

// With two launch agents of the user's.
class MainMenuExtensionsTest : public MainMenuTest {
protected:
    // Replaces the fixture's hook for additions to the Mac. Both agents start the same program and
    // differ in label and file, for example "~/Library/LaunchAgents/com.tallyho.sync.plist"; they
    // are the two selectable items the test of the extensions screen waits for.
    bool addToMac() override
    {
        SampleMac mac;
        for (const char* agent : { "com.tallyho.sync", "com.marlin.watch" })
            mac.addLaunchAgent(QStringLiteral("~/Library/LaunchAgents/%1.plist").arg(QLatin1String(agent)),
                QLatin1String(agent), { QStringLiteral("/Applications/Tallyho.app/Contents/MacOS/Tallyho") });
        return mac.build();
    }
};

// Gives the visible entries in order, with "-" for a separator. It asks the actions and not the
// widget, so the menu may be closed, and it does not validate: the visibility is the one last set.
// The text is taken as it stands, without the folding of "&&" that title() does.
QStringList titlesOf(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions()) {
        if (action->isVisible())
            titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return titles;
}

} // namespace

TEST_F(MainMenuTest, TheBarStandsAboveTheContentWithTheMenusInOrderAndTheWindowGrowsByIt)
{
    QMenuBar* bar = delegate->getMainWindowCtrl()->mainMenuBar();
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (const QAction* action : bar->actions())
        menus << action->text();
    // Taken from the bar's own actions, so the order is the one the user sees from left to right.
    EXPECT_EQ(menus, QStringList({ "Brisko", "File", "Edit", "View", "Select", "Window", "Help" }));
    EXPECT_EQ(menu->M1_appMenuItem->objectName(), "uaid:MenuBar-AppMenuItem");
    EXPECT_EQ(menu->M1P4_showRateMenuItem->objectName(), "uaid:MenuBar-RateMenuItem");

    // The content keeps its size below the bar.
    ASSERT_FALSE(bar->isNativeMenuBar());
    // The bar's height depends on the style and the font, so it is measured and not written down.
    // With a bar of 25 the window would be 1000 by 722 and the content would start at 25, still
    // 697 high.
    const int barHeight = bar->sizeHint().height();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(window().size(), QSize(1000, 697 + barHeight));
    EXPECT_EQ(delegate->getMainWindowCtrl()->contentView()->geometry(), QRect(0, barHeight, 1000, 697));
    // The minimum grows with the bar too; otherwise the window could be made so small that the
    // content lost the bar's height.
    EXPECT_EQ(window().minimumSize(), QSize(1000, 697 + barHeight));

    EXPECT_EQ(titlesOf(*menu->fileSubMenu),
        QStringList({ "Rescan", "-", "Uninstall Application...", "Reset Application...", "-", "Reveal in Finder",
            "Get Info" }));
    EXPECT_EQ(titlesOf(*menu->windowSubMenu), QStringList({ "Close", "Minimize", "Enter Full Screen" }));
    EXPECT_EQ(item("M2P1_refreshMenuItem")->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_EQ(item("M6P1_closeButtonMenuItem")->shortcut(), QKeySequence("Ctrl+W"));
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("main-menu-bar"));
}

TEST_F(MainMenuTest, TheItemsAreTitledAndShownForTheScreen)
{
    // One row for each screen: the state passed to showScreenState(), the titles expected there,
    // and the name used for the trace and the screenshots.
    struct Screen {
        unsigned state;
        const char* allItems;
        const char* selectedItems;
        const char* selectAll;
        bool resetAllShown;
        const char* name;
    };
    const Screen screens[] = {
        { 0, "All Applications", "Selected Applications", "Select All Applications", true, "applications" },
        { 1, "All Remains", "Selected Remains", "Select All Remains", false, "remains" },
        { 2, "All Applications", "Selected Applications", "Select All Extensions", false, "extensions" },
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        showScreen(s.state);
        EXPECT_EQ(title("M4P3_allApplicationsMenuItem"), s.allItems);
        EXPECT_EQ(title("M4P5_selectedApplicationsMenuItem"), s.selectedItems);
        EXPECT_EQ(title("M5P1_selectAllMenuItem"), s.selectAll);
        EXPECT_EQ(shown("M5P2_resetApplicationsMenuItem"), s.resetAllShown);
        // Each of the three is compared with whether its screen is the current one, so exactly one
        // may be checked: for state 1 only the remains.
        EXPECT_TRUE(validated("M4P1_showApplicationsMenuItem").isChecked() == (s.state == 0));
        EXPECT_TRUE(validated("M4P2_showLeftoversMenuItem").isChecked() == (s.state == 1));
        EXPECT_TRUE(validated("M4P7_showExtensionsMenuItem").isChecked() == (s.state == 2));
        // The filters and Find do not apply to the extensions.
        EXPECT_EQ(enabled("M4P3_allApplicationsMenuItem"), s.state != 2);
        EXPECT_EQ(enabled("editFindFindMenuItem"), s.state != 2);
        EXPECT_EQ(enabled("howToUseThisFeatureMenuItem"), s.state == 0);
        // The menu is really opened here, since the checks above only send the signal that
        // precedes an opening.
        withMenuOpen(menu->viewSubMenu, [&] {
            ViewsTestSupport::saveScreenshot(
                window(), { menu->viewSubMenu }, QStringLiteral("main-menu-view-%1").arg(s.name));
        });
        withMenuOpen(menu->selectSubMenu, [&] {
            ViewsTestSupport::saveScreenshot(
                window(), { menu->selectSubMenu }, QStringLiteral("main-menu-select-%1").arg(s.name));
        });
    }
    // The filter checked is the list's.
    showScreen(0);
    // Set on the list itself and not through the menu, so the check mark must be taken from the
    // list when the menu is validated.
    screen().appsListVC()->setFilterState(1);
    EXPECT_FALSE(validated("M4P3_allApplicationsMenuItem").isChecked());
    EXPECT_TRUE(validated("M4P4_largeAndOldMenuItem").isChecked());
    // title() folds a doubled "&&" into one, so the comparison is with the title as it is read.
    EXPECT_EQ(title("M4P4_largeAndOldMenuItem"), "Large & Old");
}

TEST_F(MainMenuTest, ASheetOnTheMainWindowHoldsEveryCommandBackQuitIncluded)
{
    // The state before the sheet, without which the refusals below would prove little. The three
    // commands named are off already, and the others have to be on.
    for (const QString& name : kCommandItems)
        EXPECT_EQ(enabled(name),
            name != "M2P4_revealInFinderMenuItem" && name != "M2P5_getInfoPressedMenuItem"
                && name != "M5P3_deselectAllMenuItem")
            << name.toStdString();

    const auto alert = ColoredAlert::ColoredAlertWithMessageText(
        QStringLiteral("Held"), QStringLiteral("OK"), QStringLiteral("The menu waits."));
    // Starts at a value other than the 0 with which the sheet is ended below, so that answer == 0
    // proves the handler ran with that response.
    long answer = 1;
    alert->beginSheetModalForWindow(&window(), [&](long response) { answer = response; });
    // The sheet need not be up when the call returns, and validation before that would still find
    // the commands enabled.
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return Platform::ModalRunner::shared()->isShowingSheet(&window()); }, 30.0));
    for (const QString& name : kCommandItems)
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    // Its keys do nothing either: the key is validated and acted on as it
    // comes, and what it left to the main queue runs before the look.
    QSignalSpy remains(item("M4P2_showLeftoversMenuItem"), &QAction::triggered);
    QTest::keyClick(&window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(remains.count(), 0);
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(screen().screenState(), 0u);

    // Ends the sheet by code instead of a click; the response given here is what the handler
    // receives.
    Platform::ModalRunner::shared()->endSheet(Platform::ModalRunner::shared()->attachedSheet(&window()), 0);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return answer == 0; }, 30.0));
    // Quit and Rescan stand for the rest: the hold ends with the sheet and leaves no command off.
    EXPECT_TRUE(enabled("M1P6_tryToQuitApplicationFromMenuMenuItem"));
    EXPECT_TRUE(enabled("M2P1_refreshMenuItem"));
}

TEST_F(MainMenuTest, KeysActOnlyWhileTheirItemIsEnabled)
{
    // The keys count from one and the states from zero, so Command-2 leads to state 1 and
    // Command-1 back to state 0. That they work here gives the refusal during the review its
    // meaning.
    QTest::keyClick(&window(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return screen().screenState() == 1u; }, 30.0));
    QTest::keyClick(&window(), Qt::Key_1, Qt::ControlModifier);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return screen().screenState() == 0u; }, 30.0));

    // During a review the screen stays.
    ASSERT_TRUE(openReviewOf(tallyho));
    // Two looks are needed: the spy shows that the action was not triggered, and the screen, after
    // the queue has been drained, that nothing else changed it.
    QSignalSpy remains(item("M4P2_showLeftoversMenuItem"), &QAction::triggered);
    QTest::keyClick(&window(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(remains.count(), 0);
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(screen().screenState(), 0u);
}

TEST_F(MainMenuTest, DuringAReviewTheScanScreensFiltersAndSelectionAreHeldBack)
{
    ASSERT_TRUE(openReviewOf(tallyho));
    // The commands that would start a scan or another removal, or change the screen, filter,
    // search or selection under the open review.
    const QStringList heldBack = { "M2P1_refreshMenuItem", "M2P2_uninstallApplicationMenuItem",
        "M2P3_resetApplicationMenuItem", "M5P2_resetApplicationsMenuItem", "M4P1_showApplicationsMenuItem",
        "M4P2_showLeftoversMenuItem", "M4P7_showExtensionsMenuItem", "M4P3_allApplicationsMenuItem",
        "M4P4_largeAndOldMenuItem", "M4P5_selectedApplicationsMenuItem", "M4_showScanResultsMenuItem",
        "M5P1_selectAllMenuItem", "M5P3_deselectAllMenuItem", "editFindFindMenuItem", "howToUseThisFeatureMenuItem" };
    for (const QString& name : heldBack)
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    // The counterpart: a review does not switch the menu off as a whole, and the window can still
    // be minimised or closed.
    for (const char* name : { "M1P6_tryToQuitApplicationFromMenuMenuItem", "M6P1_closeButtonMenuItem",
             "M6P2_minimizerButtonMenuItem", "M7P1_showHelpMenuItem", "newsMenuItem" })
        EXPECT_TRUE(enabled(name)) << name;
    withMenuOpen(menu->viewSubMenu,
        [&] { ViewsTestSupport::saveScreenshot(window(), { menu->viewSubMenu }, QStringLiteral("main-menu-review")); });
}

// The Close command depends on the main window being minimised even when another window is active,
// which is why a second window is opened below.
TEST_F(MainMenuTest, CloseIsHeldBackWhileTheMainWindowIsMiniaturised)
{
    EXPECT_TRUE(enabled("M6P1_closeButtonMenuItem"));
    menu->M6P2_minimizerButtonMenuItem->trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return window().isMinimized(); }, 30.0));
    // The menu keeps this state itself; it has to follow the window both ways, as the check after
    // the return shows.
    EXPECT_TRUE(menu->windowMiniaturized());
    // Also for another key window.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
    // In the next test Close is enabled for such a window while the main window is up, so here it
    // is the minimised main window that turns it off.
    EXPECT_FALSE(enabled("M6P1_closeButtonMenuItem"));
    EXPECT_FALSE(enabled("M6P2_minimizerButtonMenuItem"));

    // Brings the window back out of the minimised state, after which the flag and the command must
    // both return.
    delegate->getMainWindowCtrl()->makeKeyAndOrderFront();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !window().isMinimized(); }, 30.0));
    EXPECT_FALSE(menu->windowMiniaturized());
    EXPECT_TRUE(enabled("M6P1_closeButtonMenuItem"));
}

TEST_F(MainMenuTest, FullScreenIsRetitledByTheKeyWindowAndCloseClosesAnotherKeyWindow)
{
    EXPECT_EQ(title("M6P3_fullScreenActionMenuItem"), "Enter Full Screen");
    menu->M6P3_fullScreenActionMenuItem->trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return window().isFullScreen(); }, 30.0));
    // title() validates the menu again, and the new wording comes from that. The item itself is
    // the same one, and triggering it a second time leaves full screen.
    EXPECT_EQ(title("M6P3_fullScreenActionMenuItem"), "Exit Full Screen");
    menu->M6P3_fullScreenActionMenuItem->trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !window().isFullScreen(); }, 30.0));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 30000));
    // Minimize and Full Screen serve the program's own two windows only.
    EXPECT_FALSE(enabled("M6P2_minimizerButtonMenuItem"));
    EXPECT_FALSE(enabled("M6P3_fullScreenActionMenuItem"));
    ASSERT_TRUE(enabled("M6P1_closeButtonMenuItem"));
    // The active window is the target, so the small one disappears and the main window, which is
    // still open behind it, stays.
    menu->M6P1_closeButtonMenuItem->trigger();
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(MainMenuTest, OptionShowsCreateReportAndUpdateApplicationsDataWhileItIsHeld)
{
    // The fixture has set the Option state to false, so a key held on the real keyboard does not
    // matter here.
    EXPECT_FALSE(shown("M7P4_createReportMenuItem"));
    EXPECT_FALSE(shown("M7P7_updateApplicationsDataMenuItem"));
    EXPECT_FALSE(shown("M7P5_resetDefaultsMenuItem"));
    EXPECT_FALSE(menu->M1P4_showRateMenuItem->isVisible());
    withMenuOpen(menu->helpSubMenu, [&] {
        // withMenuOpen() has validated the menu by opening it, so titlesOf() sees the list without
        // the hidden entries.
        EXPECT_EQ(titlesOf(*menu->helpSubMenu),
            QStringList({ "Brisko Help", "How to Use This Feature?", "Product Tour", "News", "-", "Contact Us..." }));
        // Option pressed and released with the menu open.
        QTest::keyPress(menu->helpSubMenu, Qt::Key_Alt, Qt::AltModifier);
        // Read with item() and not with shown(), which would send aboutToShow to the open menu and
        // validate it once more instead of showing what the key press did.
        EXPECT_TRUE(item("M7P4_createReportMenuItem")->isVisible());
        EXPECT_TRUE(item("M7P7_updateApplicationsDataMenuItem")->isVisible());
        EXPECT_TRUE(menu->helpSubMenu->isVisible());
        ViewsTestSupport::saveScreenshot(window(), { menu->helpSubMenu }, QStringLiteral("main-menu-help-option"));
        QTest::keyRelease(menu->helpSubMenu, Qt::Key_Alt, Qt::NoModifier);
        EXPECT_FALSE(item("M7P4_createReportMenuItem")->isVisible());
    });
    // Held when the menu opens.
    WindowController::setOptionKeyStateForTesting(true);
    // No key event is sent this time: the state alone, read as the menu opens, has to bring the
    // entries up.
    withMenuOpen(menu->helpSubMenu, [&] {
        EXPECT_TRUE(item("M7P4_createReportMenuItem")->isVisible());
        // Stays hidden with Option as well, unlike the two entries the key reveals.
        EXPECT_FALSE(item("M7P5_resetDefaultsMenuItem")->isVisible());
    });
    WindowController::setOptionKeyStateForTesting(false);
    // A fresh opening without Option must hide the entry again, so the revealed state is not
    // carried over from the last one.
    withMenuOpen(menu->helpSubMenu, [&] { EXPECT_FALSE(item("M7P4_createReportMenuItem")->isVisible()); });
}

TEST_F(MainMenuTest, TheEmailShareOpensAMailtoAddressWithTheTextsEscaped)
{
    // Of the three ways to share, only the email is offered.
    EXPECT_FALSE(shown("twitterMenuItem"));
    EXPECT_FALSE(shown("facebookMenuItem"));
    EXPECT_TRUE(shown("emailMenuItem"));
    EXPECT_EQ(title("emailMenuItem"), "Email");

    // An empty address leaves nothing between "mailto:" and "?". The "&" and "=" inside the texts
    // must be escaped, as "%26" and "%3D", or they would split the query: a bare "&" in "Tea &
    // cake" would end the subject after "Tea ".
    const QUrl url = MainMenuDelegate::emailURLWithAddress(QString(), "Tea & cake", "a=b & c");
    EXPECT_EQ(url.toString(QUrl::FullyEncoded), "mailto:?SUBJECT=Tea%20%26%20cake&BODY=a%3Db%20%26%20c");
    menu->emailMenuItem->trigger();
    // The fixture's opener records the address, so the test can take it apart here.
    ASSERT_EQ(opener->opened.size(), 1);
    const QUrl shared = opener->opened.first();
    EXPECT_EQ(shared.scheme(), "mailto");
    EXPECT_TRUE(shared.path().isEmpty());
    // The keys are compared with their case, so they have to be asked for in capitals, as they are
    // written in the address.
    const QUrlQuery query(shared);
    EXPECT_FALSE(query.queryItemValue("SUBJECT", QUrl::FullyDecoded).isEmpty());
    EXPECT_FALSE(query.queryItemValue("BODY", QUrl::FullyDecoded).isEmpty());
}

TEST_F(MainMenuTest, TheStandardEditItemsActOnTheFocusedTextField)
{
    QLineEdit* field = screen().appsListVC()->searchTextField();
    field->setFocus();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return field->hasFocus(); }, 30.0));
    field->setText(QStringLiteral("tea cake"));
    // Selects the three letters of "tea". Capitalize works on the selection, so "tea cake" becomes
    // "Tea cake" and the second word keeps its small letter.
    field->setSelection(0, 3);
    EXPECT_TRUE(enabled("editCopyMenuItem"));
    EXPECT_TRUE(enabled("editCutMenuItem"));
    validated("editCapitalizeMenuItem").trigger();
    EXPECT_EQ(field->text(), "Tea cake");
    // The selection is widened first, because Make Upper Case would otherwise not reach "cake".
    field->selectAll();
    validated("editMakeUpperCaseMenuItem").trigger();
    EXPECT_EQ(field->text(), "TEA CAKE");
    // Without a selection there is nothing to copy, while Select All still has text to work on.
    field->deselect();
    EXPECT_FALSE(enabled("editCopyMenuItem"));
    EXPECT_TRUE(enabled("editSelectAllMenuItem"));

    // With the focus away from the field the edit commands have no target, so even Select All and
    // Paste go off although the field still holds its text.
    screen().appsListVC()->setFocus();
    field->clearFocus();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return QApplication::focusWidget() != field; }, 30.0));
    EXPECT_FALSE(enabled("editSelectAllMenuItem"));
    EXPECT_FALSE(enabled("editPasteMenuItem"));
}

// Runs the command three times against a local server that offers nothing, then an old version,
// then a new one, and compares the alert shown each time.
TEST_F(MainMenuTest, UpdateApplicationsDataTellsWhatTheCheckFoundAndRescansOnRequest)
{
    const QString descriptorPath = QStringLiteral("/promo/mac-brisko/authv.xml");
    const QString copyPath = QStringLiteral("/promo/mac-brisko/auth.cer");
    TestHttpsServer server;
    server.useAsMakersWebSite();
    // The descriptors below are signed with this test key, so the program has to accept it before
    // the first check.
    TestSigningKey::shared().trust();
    PromoSettings::setAppsDataXMLWebURL(server.urlForPath(descriptorPath));
    // The smallest base the test needs, packed into the protected form. The signature below is
    // made over these packed bytes and not over the XML, so the served copy and the signed one
    // must be the same.
    const QByteArray copy = ProtectedDataPacker::protectData("<?xml version=\"1.0\"?><base><rules/></base>").value();
    server.setResponse(copyPath, { 200, copy });
    // The first arg() fills %1 alone. The second takes two texts and fills %2 and %3 in one pass,
    // so a "%" in the address cannot be taken for a place to fill. descriptor(1) thus begins with
    // "<info><version>1</version>".
    const auto descriptor = [&](int version) {
        return QStringLiteral("<info><version>%1</version><url>%2</url><signature>%3</signature></info>")
            .arg(version)
            .arg(server.urlForPath(copyPath).toString(), TestSigningKey::shared().signBase64(copy))
            .toUtf8();
    };

    // What one alert showed, copied when it is asked, so that it can be compared after the alert
    // has gone.
    struct Asked {
        QString message;
        QString informative;
        QStringList buttons;
    };
    QList<Asked> asked;
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            Asked one { alert.messageText, alert.informativeText, {} };
            for (const auto& button : alert.buttons())
                one.buttons << button.title;
            asked << one;
            // Button 0 is OK in the first two alerts and Rescan in the last, so the same answer
            // also starts the new scan.
            return Platform::ModalRunner::AlertAnswer::clickingButtonAt(0);
        });
    // Triggers the command and gives the first alert that follows. The list is emptied first, or
    // the wait would end at once on the alert of the check before. If none comes in time, an empty
    // record is returned and the caller's comparison of the message fails.
    const auto check = [&]() -> Asked {
        asked.clear();
        validated("M7P7_updateApplicationsDataMenuItem").trigger();
        if (!Platform::RunLoop::runUntil([&] { return !asked.isEmpty(); }, 30.0))
            return {};
        return asked.first();
    };

    // Nothing offered: the site cannot be read.
    Asked answer = check();
    EXPECT_EQ(answer.message, "Can\u2019t update Applications Data");
    EXPECT_EQ(answer.informative, "Please check Internet connection.");
    EXPECT_EQ(answer.buttons, QStringList { "OK" });

    // Version 1 is not newer than the data the program has, so the copy is offered but not wanted.
    // Version 1000 further down is newer and is taken.
    server.setResponse(descriptorPath, { 200, descriptor(1) });
    answer = check();
    EXPECT_EQ(answer.message, "Applications Data is up to date");
    EXPECT_EQ(answer.informative, "You have the newest version of Applications Data already.");
    EXPECT_EQ(answer.buttons, QStringList { "OK" });

    // A newer copy is stored, and Rescan scans again.
    server.setResponse(descriptorPath, { 200, descriptor(1000) });
    // Made before the check, because the answer to its alert starts the scan and the notifications
    // must be counted from the beginning.
    ScanDriving::ScanNotifications scans;
    answer = check();
    EXPECT_EQ(answer.message, "Applications Data was successfully updated");
    EXPECT_EQ(answer.informative, "Press the \u201CRescan\u201D button to find applications service files.");
    EXPECT_EQ(answer.buttons, QStringList({ "Rescan", "Cancel" }));
    // First that a scan was prepared at all, then that it has ended, so that the fixture is not
    // taken down in the middle of it.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return scans.prepared > 0; }, 30.0));
    ASSERT_TRUE(ScanDriving::waitForScans(scans, 1));
}

// A window closing on Command-W by a button of its own (as the tools-suite
// window does): the menu's Close, whose keys act in every window, leaves
// the keys to it, where both would otherwise cancel each other out.
TEST_F(MainMenuTest, AKeyWindowsOwnControlForTheSameKeysGoesFirst)
{
    QWidget own;
    auto* close = new QPushButton(&own);
    close->setShortcut(QKeySequence("Ctrl+W"));
    int pressed = 0;
    // The handler only counts and does not close the window, which lets the test tell the button's
    // doing from the menu's.
    QObject::connect(close, &QPushButton::clicked, [&] { ++pressed; });
    own.resize(300, 200);
    own.show();
    own.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&own, 30000));
    QTest::keyClick(&own, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return pressed == 1; }, 30.0));
    // Still open: the key went to the button alone, and the menu's Close did not act on it as
    // well.
    EXPECT_TRUE(own.isVisible());
    // Without a control of its own, the menu's Close closes the key window.
    close->setShortcut({});
    QTest::keyClick(&own, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !own.isVisible(); }, 30.0));
    // The second key press did not reach the button, so the count is still 1.
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(window().isVisible());
}

TEST_F(MainMenuTest, PreferencesOpensTheOneWindowOfThePreferences)
{
    EXPECT_EQ(title("M1P2_openPreferencesMenuItem"), "Preferences\u2026");
    EXPECT_EQ(item("M1P2_openPreferencesMenuItem")->shortcut(), QKeySequence("Ctrl+,"));
    ASSERT_TRUE(enabled("M1P2_openPreferencesMenuItem"));
    // The controller is made by the first use of the command, so there is none before it.
    EXPECT_EQ(PreferencesWC::shared(), nullptr);
    menu->M1P2_openPreferencesMenuItem->trigger();
    ASSERT_NE(PreferencesWC::shared(), nullptr);
    QWidget* preferences = PreferencesWC::shared()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preferences, 30000));
    // Its keys also act from the preferences window, which they bring
    // forward again after it was closed.
    preferences->close();
    // The main window takes the focus first, so that the keys below are sent to an active window.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window(), 30000));
    QTest::keyClick(&window(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return preferences->isVisible(); }, 30.0));
    // The same widget as before: closing had only hidden it, and the command showed it again
    // instead of making another.
    EXPECT_EQ(PreferencesWC::shared()->window(), preferences);
    withMenuOpen(menu->appSubMenu, [&] {
        ViewsTestSupport::saveScreenshot(window(), { menu->appSubMenu }, QStringLiteral("main-menu-application"));
    });
}

// On the extensions screen the Select commands act on the group the
// extensions outline shows, and the file commands on its selected row.
TEST_F(MainMenuExtensionsTest, OnTheExtensionsScreenTheSelectAndFileCommandsReachTheOutline)
{
    showScreen(2);
    AppDepExtensionsVC* outline = screen().appDepExtensionsVC();
    ASSERT_NE(outline, nullptr);
    // The outline is filled on later turns, and the 2 are the launch agents of this fixture. Going
    // on earlier would select within a group that is still incomplete.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return outline->currentGroup() && outline->currentGroup()->countOfCanBeSelectedItems() == 2; }, 30.0));
    const auto group = outline->currentGroup();
    EXPECT_EQ(title("M5P1_selectAllMenuItem"), "Select All Extensions");
    EXPECT_TRUE(enabled("M5P1_selectAllMenuItem"));
    EXPECT_FALSE(enabled("M5P3_deselectAllMenuItem"));

    // The group asks first; its default button allows it.
    Platform::ModalRunner::setAlertAnswererForTesting(
        [](const Platform::Alert&) { return Platform::ModalRunner::AlertAnswer::clickingButtonAt(0); });
    // Command-A is Select All, which on this screen must reach the shown group and not the list of
    // applications.
    QTest::keyClick(&window(), Qt::Key_A, Qt::ControlModifier);
    // The items are selected only after the question has been answered, so the result is waited
    // for and not read at once.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return group->countOfSelectedItems() == group->countOfCanBeSelectedItems(); }, 30.0));
    // With everything selected there is nothing left to select, so the two commands have changed
    // places since the check above.
    EXPECT_FALSE(enabled("M5P1_selectAllMenuItem"));
    ASSERT_TRUE(enabled("M5P3_deselectAllMenuItem"));
    EXPECT_TRUE(screen().appsListVC()->isAllDeselected()) << "the applications stay as they were";
    validated("M5P3_deselectAllMenuItem").trigger();
    EXPECT_EQ(group->countOfSelectedItems(), 0);
    EXPECT_FALSE(enabled("M5P3_deselectAllMenuItem"));

    // A row selected in the outline, which has the keyboard focus.
    EXPECT_FALSE(enabled("M2P4_revealInFinderMenuItem"));
    // This name hides the fixture's item() from here to the end of the test; enabled() and
    // validated() can still be used.
    const auto item = group->items().front();
    // The item is wrapped as a GenericExtItem, the kind the outline's rows hold, so that its row
    // can be found.
    outline->outlineView()->selectRow(
        outline->outlineView()->rowForItem(Platform::OutlineItem::of(std::static_pointer_cast<GenericExtItem>(item))));
    outline->outlineView()->setFocus();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return outline->outlineView()->hasFocus(); }, 30.0));
    EXPECT_TRUE(enabled("M2P5_getInfoPressedMenuItem"));
    ASSERT_TRUE(enabled("M2P4_revealInFinderMenuItem"));
    validated("M2P4_revealInFinderMenuItem").trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !opener->revealed.isEmpty(); }, 30.0));
    // The file revealed is the one the item gives as its executable. The opener records the
    // address, which is turned back into a local path for the comparison.
    EXPECT_EQ(opener->revealed.last().toLocalFile(), item->executablePath());
    withMenuOpen(menu->selectSubMenu, [&] {
        ViewsTestSupport::saveScreenshot(
            window(), { menu->selectSubMenu }, QStringLiteral("main-menu-select-extensions-items"));
    });
}

// The tour's first slide tells the user to press Command-/ to see it.
TEST_F(MainMenuTest, CommandSlashShowsTheTour)
{
    EXPECT_EQ(item("howToUseThisFeatureMenuItem")->shortcut(), QKeySequence("Ctrl+/"));
    // An overlay already on screen would satisfy the wait below without the keys having done
    // anything.
    ASSERT_FALSE(screen().isOverlayVisible());
    QTest::keyClick(&window(), Qt::Key_Slash, Qt::ControlModifier);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return screen().isOverlayVisible(); }, 30.0));
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("main-menu-tour-by-keys"));
}

TEST_F(MainMenuTest, AboutOpensOneWindowAtATimeAndContactUsTheSupportForm)
{
    EXPECT_EQ(titlesOf(*menu->appSubMenu),
        QStringList({ "About Brisko", "-", "Preferences\u2026", "Check for Updates\u2026", "-", "Share", "-",
            "Hide Brisko", "-", "Quit Brisko" }));
    EXPECT_EQ(menu->M1P1_showAboutMenuItem->objectName(), "uaid:MenuBar-AboutAppMenuItem");
    ASSERT_TRUE(enabled("uaid:MenuBar-AboutAppMenuItem"));
    EXPECT_TRUE(shown("checkForUpdatesMenuItem"));
    EXPECT_TRUE(enabled("checkForUpdatesMenuItem"));
    EXPECT_FALSE(validated("checkForUpdatesMenuItem").isChecked());

    // The window is looked for directly after the trigger, without a wait, so the command has to
    // show it before it returns.
    menu->M1P1_showAboutMenuItem->trigger();
    const QList<QWidget*> before = QApplication::topLevelWidgets();
    QWidget* about = nullptr;
    for (QWidget* each : before) {
        // Found by its object name among the top-level windows, and only if visible, as a hidden
        // one would not be what the user opened.
        if (each->objectName() == QLatin1String("uaid:AboutWindow") && each->isVisible())
            about = each;
    }
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about, 30000));
    // Again while it is open: the same window, no second one.
    menu->M1P1_showAboutMenuItem->trigger();
    // Hidden windows count here too, so a second one that was made but not shown would also be
    // found.
    int abouts = 0;
    for (QWidget* each : QApplication::topLevelWidgets())
        abouts += each->objectName() == QLatin1String("uaid:AboutWindow") ? 1 : 0;
    EXPECT_EQ(abouts, 1);
    EXPECT_TRUE(about->isVisible());
    // Closed, the next one is new.
    const QPointer<QWidget> closed(about);
    about->close();
    menu->M1P1_showAboutMenuItem->trigger();
    // By the time the next About window has been opened the closed one is really gone and not
    // merely hidden, unlike the preferences window, which is kept.
    EXPECT_TRUE(closed.isNull());

    EXPECT_EQ(title("M7P6_contactUsMenuItem"), "Contact Us...");
    ASSERT_TRUE(enabled("M7P6_contactUsMenuItem"));
    menu->M7P6_contactUsMenuItem->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(SupportDialogWC::shared()->window(), 30000));
    // Closed again, so that the form does not lie over the main window when the Help menu is
    // opened for the screenshot.
    SupportDialogWC::shared()->window()->close();

    withMenuOpen(menu->helpSubMenu,
        [&] { ViewsTestSupport::saveScreenshot(window(), { menu->helpSubMenu }, QStringLiteral("main-menu-help")); });
}

} // namespace MainMenuTestFile
