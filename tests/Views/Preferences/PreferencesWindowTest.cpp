/*
 * Checks the preferences window as a whole: how its title band and page are laid out, that one
 * window is reused each time it is shown, and how a sheet hangs from it. The tests reach the
 * window and its main view through the fixture and start with the General tab current. Positions
 * are compared in the main view's coordinates, or on the screen where a sheet is a window of its
 * own. What a tab shows is read from its controls, so a setting written directly tells a refreshed
 * tab from one left alone.
 */
#include "Views/Preferences/PreferencesFixture.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/Preferences/PreferencesGeneralView.h"

#include <QLabel>
#include <QToolButton>

namespace PreferencesWindowTestFile {

using PreferencesFixture::PreferencesTest;

TEST_F(PreferencesTest, TheWindowShowsItsTitleBandWithTheTabsAndTheGeneralTabFirst)
{
    EXPECT_EQ(window().objectName(), "uaid:PreferencesWindow");
    EXPECT_EQ(mainView().titleBarHeight(), 96.0);
    EXPECT_EQ(mainView().windowTitleLabel()->text(), "Preferences");
    EXPECT_EQ(mainView().currentView(), mainView().generalView());
    EXPECT_TRUE(mainView().generalView()->isVisible());
    // The page starts 3 points above the lower edge of the band, 96 - 93, so the two overlap.
    EXPECT_EQ(mainView().generalView()->geometry().top(), 93);
    // QRect::bottom() is the last row inside the rectangle: a page reaching the end of a view 500
    // high has its bottom at 499.
    EXPECT_EQ(mainView().generalView()->geometry().bottom(), mainView().height() - 1);

    PreferencesToolBarButton* general = mainView().buttonForTab(PreferencesMainView::kGeneralTab);
    EXPECT_EQ(general->objectName(), "uaid:PrefsGeneralTabButton");
    EXPECT_EQ(general->title(), "General");
    // The highlight as wide as the button, 6 points above and 4 below it.
    const QRect button = general->geometry();
    const QRect highlight = mainView().selectedButtonBackground()->geometry();
    EXPECT_EQ(highlight.width(), button.width());
    EXPECT_EQ(highlight.height(), button.height() + 10);
    EXPECT_EQ(highlight.bottom(), button.bottom() + 4);
    EXPECT_EQ(highlight.left(), button.left());
    EXPECT_LE(highlight.bottom(), 96);

    // The band and the page below it.
    const QImage shown = mainView().grab().toImage();
    // Both points lie 5 from the right edge, clear of the tabs: 50 is inside the band of 96, and
    // 120 is below it. They are image pixels, which match the view's points at a device pixel
    // ratio of 1.
    EXPECT_EQ(shown.pixelColor(mainView().width() - 5, 50), QColor(244, 245, 250));
    EXPECT_EQ(shown.pixelColor(mainView().width() - 5, 120), QColor(Qt::white));
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("preferences-general"));
}

TEST_F(PreferencesTest, ShowingItAgainOnlyBringsTheSameWindowForwardAndTheTabIsNotRefreshed)
{
    PreferencesCheckboxButton* consent = mainView().generalView()->sendAnonymousDataButton();
    ASSERT_FALSE(consent->isOn());
    PreferencesWindow* first = &window();
    // A setting changed behind the window's back shows only when a tab
    // becomes current again.
    NSUserDefaultsSettings::setSendAnonymousData(true);
    PreferencesWC::ShowPreferences();
    EXPECT_EQ(&window(), first);
    // Pressing the tab that is already current is not a change of tab, so the old state stays.
    pressTab(PreferencesMainView::kGeneralTab);
    EXPECT_FALSE(consent->isOn());

    window().close();
    // Closing hides the window and keeps it, which is why the pointers to it and to the checkbox
    // are still used below.
    ASSERT_FALSE(window().isVisible());
    PreferencesWC::ShowPreferences();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), 30000));
    EXPECT_EQ(&window(), first);
    EXPECT_EQ(mainView().currentView(), mainView().generalView());
    EXPECT_FALSE(consent->isOn());
}

TEST_F(PreferencesTest, ASheetHangsFromTheLowerEdgeOfTheTitleBandAndTheCloseButtonEndsIt)
{
    const auto alert = ColoredAlert::ColoredAlertWithMessageText(
        QStringLiteral("Rescan applications to apply the changes"), QStringLiteral("Rescan"), QStringLiteral("Later"),
        QStringLiteral("Applications will be being searched in the added folder and its subfolders too"));
    // 1 stands for "not answered yet", so the response given on closing must be another number.
    // The callback writes through a reference to this local, so it has to run before the test
    // returns.
    long answer = 1;
    alert->beginSheetModalForWindow(&window(), [&](long response) { answer = response; });
    QWidget* sheet = nullptr;
    // The sheet is attached from the run loop and not within the call. The condition also stores
    // the pointer, and a null one keeps the wait going.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return (sheet = qobject_cast<QWidget*>(Platform::ModalRunner::shared()->attachedSheet(&window()))); },
        30.0));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return sheet->isVisible(); }, 30.0));
    // The difference of two screen positions, so the place of the window on the screen does not
    // matter.
    EXPECT_EQ(sheet->mapToGlobal(QPoint(0, 0)).y() - window().mapToGlobal(QPoint(0, 0)).y(), 96);
    ViewsTestSupport::saveScreenshot(window(), { sheet }, QStringLiteral("preferences-sheet"));

    // One click has to do both: end the sheet, which answers the alert, and close the window under
    // it.
    mainView().closeButton()->click();
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return answer != 1; }, 30.0));
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(Platform::ModalRunner::shared()->attachedSheet(&window()), nullptr);
}

} // namespace PreferencesWindowTestFile
