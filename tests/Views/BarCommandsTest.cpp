// What the buttons of the tool bar and the bottom bar open, on the main
// window of a scanned Mac.

#include "Views/Review/ReviewFixture.h"

#include "Network/UI/ToolvaneDialogWC.h"
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/ToolBarVC.h"

#include <QTest>
#include <QToolButton>

namespace BarCommandsTestFile {

namespace {

using BarCommandsTest = ReviewFixture::ReviewTest;

} // namespace

TEST_F(BarCommandsTest, TheSupportAndHelpDeskButtonsOpenTheirWindows)
{
    ToolBarVC* bar = screen().toolBarVC();
    ASSERT_NE(bar, nullptr);
    for (QToolButton* button : { bar->supportButton(), bar->helpDeskButton() }) {
        EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
        // isVisible() stays true for a button laid out past the window's edge, so its centre is
        // mapped into window coordinates and must fall inside the window's rectangle.
        EXPECT_TRUE(window().rect().contains(button->mapTo(&window(), button->rect().center())));
    }
    ViewsTestSupport::saveScreenshot(*bar, QStringLiteral("tool-bar-support-and-help-desk"));

    QTest::mouseClick(bar->supportButton(), Qt::LeftButton);
    ASSERT_NE(SupportDialogWC::shared(), nullptr);
    QWidget* support = SupportDialogWC::shared()->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(support, 30000));
    support->close();

    QTest::mouseClick(bar->helpDeskButton(), Qt::LeftButton);
    // The dialog may not exist yet right after the click, so the condition tests the shared
    // pointer before it calls isVisible(), and is polled for up to thirty seconds instead of being
    // asserted once.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [] { return ToolvaneDialogWC::shared() && ToolvaneDialogWC::shared()->isVisible(); }, 30.0));
    ToolvaneDialogWC::closeToolvaneWC();
}

TEST_F(BarCommandsTest, TheBottomBarsShowInFinderRevealsTheSelectedApplication)
{
    screen().appsListVC()->selectAndShowAtTopApp(tallyho);
    ASSERT_EQ(screen().appsListVC()->getSelectedAppItem(), tallyho);
    screen().bottomBarVC()->showAppInFinderPressed();
    // The size is a fatal check because first() must not be called on an empty list. Exactly one
    // entry also shows that one press reveals the bundle once, not twice.
    ASSERT_EQ(opener->revealed.size(), 1);
    EXPECT_EQ(opener->revealed.first().toLocalFile(), RemovalFixture::kTallyhoBundle);
}

} // namespace BarCommandsTestFile
