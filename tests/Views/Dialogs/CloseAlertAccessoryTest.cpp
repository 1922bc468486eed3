/*
 * Checks the list of applications to quit, first as a view by itself and then inside the alert
 * that carries it. The first test fills the accessory controller with invented applications and
 * measures table, text and cells. The second starts a real process from a made-up bundle, has the
 * manager ask about it, and answers through a callback that clicks a button in the dialog. The
 * manager hands the choice to a completion, so the test runs the event loop until it arrives. The
 * presenter is installed for the whole process and is taken out at the end.
 */
#include <gtest/gtest.h>

#include "Model/Removal/AppNameWithIcon.h"
#include "Model/Removal/PreremovalCloseAlertManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Views/Dialogs/ApplicationToCloseCellView.h"
#include "Views/Dialogs/PreremovalCloseAlertAccessoryViewController.h"
#include "Views/Dialogs/PreremovalCloseAlertPresenter.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "Model/RelatedFilesTestDoubles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>

namespace CloseAlertAccessoryTestFile {

namespace {

QIcon squareIcon(const QColor& colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

std::vector<std::shared_ptr<AppNameWithIcon>> apps(int count, bool withIcons = true)
{
    std::vector<std::shared_ptr<AppNameWithIcon>> list;
    // Counting starts at 1, so row 0 shows "Application 1". The hue moves 50 degrees a step and
    // wraps at 360: the sixth icon has hue 300, the eighth 400 % 360 = 40.
    for (int i = 1; i <= count; ++i) {
        list.push_back(AppNameWithIcon::initWithNameAndIcon(QStringLiteral("Application %1").arg(i),
            withIcons ? squareIcon(QColor::fromHsv((i * 50) % 360, 160, 220)) : QIcon()));
    }
    return list;
}

} // namespace

TEST(CloseAlertAccessory, TheTableGrowsUpToFiveRowsAndTheTextWraps)
{
    struct Case {
        int count;
        int tableHeight;
        bool scrolls;
    };
    // A row takes 26 pixels, so five rows need 5 * 26 = 130 and fit. Six would need 156, but the
    // table stops at 150 and scrolls.
    for (const Case& c : { Case { 1, 26, false }, Case { 5, 130, false }, Case { 6, 150, true } }) {
        PreremovalCloseAlertAccessoryViewController controller;
        QWidget* view = controller.view();
        controller.fillWithApps(apps(c.count), c.count > 1);
        view->show();
        EXPECT_EQ(controller.tableViewHeight(), c.tableHeight) << c.count;
        EXPECT_EQ(view->width(), 450);
        const int textHeight = controller.labelBeneath()->height();
        EXPECT_GT(textHeight, 0);
        // Beyond the text and the table the view has 8 pixels of its own, so with five rows it is
        // the text height plus 138.
        EXPECT_EQ(view->height(), textHeight + c.tableHeight + 8) << c.count;
        const Platform::AttributedString& text = controller.labelBeneath()->text();
        EXPECT_EQ(
            text.string(), QStringLiteral("Quit application(s) and click Continue to remove the selected items."));
        // Checked with ASSERT because the next line dereferences the optional font.
        ASSERT_TRUE(text.attributesAt(0).font.has_value());
        EXPECT_EQ(text.attributesAt(0).font->pixelSize(), 13);
        EXPECT_TRUE(text.attributesAt(0).paragraphStyle && text.attributesAt(0).paragraphStyle->wraps());
        EXPECT_EQ(controller.labelBeneath()->width(), 450);
        EXPECT_EQ(controller.tableView()->numberOfRows(), c.count);
        // A scroll bar has a maximum above zero only when the content is taller than the visible
        // part.
        EXPECT_EQ(controller.tableView()->verticalScrollBar()->maximum() > 0, c.scrolls) << c.count;
        auto* cell = qobject_cast<ApplicationToCloseCellView*>(controller.tableView()->viewAtColumn(0, 0, true));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->appNameLabel()->text(), QStringLiteral("Application 1"));
        EXPECT_FALSE(cell->appIconView()->pixmap().isNull());
        // Valid rows run from 0 to count - 1. The row just past the end and row -1 must both give
        // no view instead of reading outside the list.
        EXPECT_EQ(controller.viewForTableColumn(*controller.tableView(), QStringLiteral("main"), c.count), nullptr);
        EXPECT_EQ(controller.viewForTableColumn(*controller.tableView(), QStringLiteral("main"), -1), nullptr);
        ViewsTestSupport::saveScreenshot(*view, QStringLiteral("close-alert-accessory-%1").arg(c.count));
    }

    // Without icons the names are shown beside an empty image.
    PreremovalCloseAlertAccessoryViewController plain;
    // Called for its effect alone, keeping the order used above: the view first, then the list.
    plain.view();
    plain.fillWithApps(apps(2, false), false);
    // The second argument is the row, so this is the second application.
    auto* cell = qobject_cast<ApplicationToCloseCellView*>(plain.tableView()->viewAtColumn(0, 1, true));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->appNameLabel()->text(), QStringLiteral("Application 2"));
    EXPECT_TRUE(cell->appIconView()->pixmap().isNull());
}

TEST(CloseAlertAccessory, TheAlertShowsTheAccessoryAndAnswersEachButton)
{
    ViewsTestSupport::RunnerScope scope;
    PreremovalCloseAlertPresenter::install();
    // A running application of the removal.
    const QString bundle = QStringLiteral("/Applications/Notes.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    Platform::PropertyList::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { "CFBundleIdentifier", "com.example.notes" }, { "CFBundleName", "Notes" },
            { "CFBundleExecutable", "run" } },
        Platform::PropertyList::Format::Xml);
    // The bundle's executable is a copy of sleep, so the process really runs from a path inside
    // the bundle, under the name that CFBundleExecutable gives.
    QFile::copy(QStringLiteral("/usr/bin/sleep"), bundle + QStringLiteral("/Contents/MacOS/run"));
    // The owner needs the execute right, or the process could not be started.
    QFile::setPermissions(
        bundle + QStringLiteral("/Contents/MacOS/run"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcess running;
    // Sleeping 600 seconds outlasts the three waits of at most 30 seconds each, so the application
    // is still running for every case.
    running.start(bundle + QStringLiteral("/Contents/MacOS/run"), { QStringLiteral("600") });
    ASSERT_TRUE(running.waitForStarted(30000));

    const auto manager = PreremovalCloseAlertManager::init();
    manager->addApplicationToRemove(RelatedFilesTest::foundFile(bundle, 0));
    QMainWindow window;
    window.resize(1000, 697);
    window.show();

    struct Case {
        bool suggest;
        const char* click;
        PreremovalCloseAlertResponse answer;
    };
    for (const Case& c :
        { Case { false, "Continue", PreremovalCloseAlertResponse::PreremovalCloseAlertResponseContinue },
            Case { false, "Cancel", PreremovalCloseAlertResponse::PreremovalCloseAlertResponseCancel },
            Case { true, "Terminate", PreremovalCloseAlertResponse::PreremovalCloseAlertResponseTerminate } }) {
        QStringList buttons;
        bool accessoryShown = false;
        // Registered anew for each case and before the question is asked. It captures the case and
        // the locals by reference, which holds because the wait below ends within the same pass of
        // the loop.
        scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
            for (QPushButton* button : dialog.buttons())
                buttons << button->text();
            // The accessory is found by its object name, and the pointer is null if the alert does
            // not contain it.
            const auto* accessory
                = dialog.findChild<QWidget*>(PreremovalCloseAlertAccessoryViewController::kInterfaceName);
            accessoryShown = accessory && accessory->isVisible();
            // The alert widens for the accessory: nothing of it is cut off.
            if (accessory) {
                EXPECT_EQ(accessory->width(), 450);
                // Maps the accessory's far corner into the dialog's coordinates. An accessory
                // starting at x = 20 would end at 470, so the dialog would have to be at least 470
                // wide.
                EXPECT_LE(
                    accessory->mapTo(&dialog, QPoint(accessory->width(), accessory->height())).x(), dialog.width());
            }
            // One picture is enough, and this case shows all three buttons.
            if (c.suggest)
                ViewsTestSupport::saveScreenshot(dialog, QStringLiteral("close-alert"));
            for (QPushButton* button : dialog.buttons()) {
                if (button->text() == QString::fromLatin1(c.click))
                    button->click();
            }
        });
        // Empty until the completion runs, which tells "not answered yet" from each of the real
        // answers.
        std::optional<PreremovalCloseAlertResponse> answer;
        manager->askToCloseRunningApplications(&window, c.suggest, [&](PreremovalCloseAlertResponse r) { answer = r; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return answer.has_value(); }, 30.0)) << c.click;
        EXPECT_EQ(*answer, c.answer) << c.click;
        EXPECT_TRUE(accessoryShown);
        EXPECT_FALSE(manager->isAlertShown());
        // Terminate is offered only when the caller suggests it, and it comes after the other two.
        const QStringList expected
            = c.suggest ? QStringList { "Continue", "Cancel", "Terminate" } : QStringList { "Continue", "Cancel" };
        EXPECT_EQ(buttons, expected);
    }
    // This also holds after the Terminate answer: the manager only reports the choice, and ending
    // the process is left to its caller.
    EXPECT_EQ(running.state(), QProcess::Running) << "choosing ends nothing by itself";
    PreremovalCloseAlertManager::setCloseAlertPresenter(nullptr);
    running.kill();
    // Waits for the process to end, because a QProcess destroyed while its program runs prints a
    // warning.
    running.waitForFinished(5000);
}

} // namespace CloseAlertAccessoryTestFile
