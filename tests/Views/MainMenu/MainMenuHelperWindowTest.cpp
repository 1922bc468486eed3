// The menu while the program shows only the window reviewing a removal the
// helper asked for: the Window commands and Quit go to that window.

#include <gtest/gtest.h>

#include "Removal/AdministratorAnswer.h"
#include "Removal/RemovalFixture.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/MainMenuDelegate.h"
#include "Views/Main/WindowController.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace MainMenuHelperWindowTestFile {

namespace {

// Builds and scans the removal Mac, then has the delegate remove one path, which brings up the
// review window with no main window behind it. The tests drive the menu made for that delegate.
class MainMenuHelperWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::AnimationDuration::setFactor(0);
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
        NSUserDefaultsSettings::setDontShowAlertForRemoveFromNotification(false);
        ASSERT_TRUE(RemovalTest::acceptAdministratorPrompts());
        ASSERT_TRUE(RemovalFixture::buildAndScan());
        delegate = std::make_unique<AppDelegate>();
        // Set before removePaths() is called, because the delegate makes the review window's
        // controller through this factory.
        delegate->setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
        menu = std::make_unique<MainMenuDelegate>(delegate.get());
        delegate->removePaths({ PathForRemove::initWithPath(
            RemovalFixture::fromHome("Library/Preferences/com.marlin.editor.plist"), 10, RemovalFixture::kMarlin) });
        // The controller is not expected as soon as removePaths() returns, so its window is
        // fetched only after this wait.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->getFastRemoveCtrl() != nullptr; }, 30.0));
        reviewWindow = delegate->getFastRemoveCtrl()->window();
        ASSERT_TRUE(reviewWindow && reviewWindow->isVisible());
        reviewWindow->activateWindow();
        // The Window commands go by the key window, so a test may start only when the review
        // window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(reviewWindow, 30000));
    }
    void TearDown() override
    {
        // The menu was given a plain pointer to the delegate and therefore goes first.
        menu.reset();
        delegate.reset();
        Platform::AnimationDuration::setFactor(1);
    }

    // Asks the validation directly, without opening a menu or sending aboutToShow.
    bool enabled(QAction* item) const { return menu->validateMenuItem(*item); }
    // Back from the task bar, as the key window.
    bool restoreWindow() const
    {
        reviewWindow->showNormal();
        reviewWindow->activateWindow();
        return QTest::qWaitForWindowActive(reviewWindow, 30000);
    }
    // Every question is recorded and answered Yes, the box left off.
    void answerTheQuestionsWithYes()
    {
        Platform::ModalRunner::setAlertAnswererForTesting(
            [this](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
                // Questions are kept in the order they come, so comparing with a list of one text
                // also shows that no other question was asked up to then.
                asked << alert.messageText;
                return Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Yes"), false);
            });
    }

    ViewsTestSupport::RunnerScope runner;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<MainMenuDelegate> menu;
    // Not owned: it is the window of the controller got from the delegate, and it is not to be
    // used after the delegate has been reset.
    QWidget* reviewWindow = nullptr;
    QStringList asked;
};

} // namespace

TEST_F(MainMenuHelperWindowTest, TheWindowCommandsActOnItAndQuitAsksItToClose)
{
    // The premise of the test: with a main window open the commands below could act on that one
    // instead.
    ASSERT_FALSE(delegate->isMainWindowOpened());
    // Nothing that needs the main window.
    EXPECT_FALSE(enabled(menu->M2P1_refreshMenuItem));
    EXPECT_FALSE(enabled(menu->M4P1_showApplicationsMenuItem));
    EXPECT_FALSE(enabled(menu->M2P4_revealInFinderMenuItem));
    EXPECT_TRUE(enabled(menu->M6P1_closeButtonMenuItem));
    ASSERT_TRUE(enabled(menu->M6P2_minimizerButtonMenuItem));
    ASSERT_TRUE(enabled(menu->M6P3_fullScreenActionMenuItem));

    menu->M6P3_fullScreenActionMenuItem->trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return reviewWindow->isFullScreen(); }, 30.0));
    // The same item leads back out of full screen. Each change is waited for, so that the next
    // command meets a window that has settled.
    menu->M6P3_fullScreenActionMenuItem->trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !reviewWindow->isFullScreen(); }, 30.0));
    menu->M6P2_minimizerButtonMenuItem->trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return reviewWindow->isMinimized(); }, 30.0));
    ASSERT_TRUE(restoreWindow());

    // Quit goes through the window's own close, which asks whether to scan.
    answerTheQuestionsWithYes();
    // The answer Yes opens the main window, so this Quit ends in a scan and the program stays. The
    // answerer must be in place before the trigger, as the question can come at once.
    menu->M1P6_tryToQuitApplicationFromMenuMenuItem->trigger();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->isMainWindowOpened(); }, 30.0));
    EXPECT_EQ(asked, QStringList { "Would you like to scan all applications on your disk?" });
    // The main window that opens gets the menu bar.
    ASSERT_NE(delegate->getMainWindowCtrl()->mainMenuBar(), nullptr);
    // window() of a widget is its top-level window, so this tells that the bar sits inside the
    // main window and is not left in the review window.
    EXPECT_EQ(delegate->getMainWindowCtrl()->mainMenuBar()->window(), delegate->getMainWindowCtrl()->window());
}

// Shown alone, the window has the program's menus above its title bar, and
// their keys act on it.
TEST_F(MainMenuHelperWindowTest, TheWindowHasTheMenusAndTheirKeys)
{
    auto* bar = reviewWindow->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    QList<QAction*> menus;
    for (QMenu* each : menu->menus())
        menus << each->menuAction();
    // Compares the actions themselves and their order, so the bar has to show the very menus of
    // the delegate and not copies with the same titles.
    EXPECT_EQ(bar->actions(), menus);
    // A native bar takes no room in the window. Otherwise everything moves down by its height:
    // with a bar of 25 the title bar runs from 25 to 64 and the review starts at 65.
    const int top = bar->isNativeMenuBar() ? 0 : bar->height();
    const auto fast = std::static_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
    EXPECT_EQ(fast->removeDialogVC()->geometry().top(), top + 40) << "the review below the title bar";
    // contains() wants the whole button inside, so one that reached into the menu bar or the
    // review would fail.
    EXPECT_TRUE(QRect(0, top, reviewWindow->width(), 40).contains(fast->quitButton()->geometry()))
        << "the buttons in the title bar";
    ViewsTestSupport::saveScreenshot(*reviewWindow, QStringLiteral("remove-from-notification-menu-bar"));

    // Sent to the window and not to the menu, which shows that the menu's keys are in force in
    // this window too.
    QTest::keyClick(reviewWindow, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return reviewWindow->isMinimized(); }, 30.0));
    ASSERT_TRUE(restoreWindow());

    // Close asks the window's own question.
    answerTheQuestionsWithYes();
    // The key leads to the same question as Quit in the test above, and Yes again opens the main
    // window.
    QTest::keyClick(reviewWindow, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->isMainWindowOpened(); }, 30.0));
    EXPECT_EQ(asked, QStringList { "Would you like to scan all applications on your disk?" });
}

} // namespace MainMenuHelperWindowTestFile
