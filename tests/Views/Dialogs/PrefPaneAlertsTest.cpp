/*
 * Follows the opening of a preference pane through its two alerts: the warning beforehand and the
 * error when control is refused. Instead of watching System Preferences, the tests read a log file
 * whose path is passed in an environment variable. Alerts are answered by callbacks that must be
 * registered before the pane is launched, and what they saw is kept for later checks. Settings,
 * environment variables and shared presenters outlast a test, so SetUp and TearDown reset them.
 */
#include <gtest/gtest.h>

#include "Core/FileItem.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/PrefPaneOpener.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Model/ScriptExecution/PrefPaneAlertPresenter.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Platform/Workspace/URLOpener.h"
#include "RecordingOpener.h"
#include "Views/Dialogs/PrefPaneAlertSheetPresenter.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace PrefPaneAlertsTestFile {

namespace {

const QString kLog = QStringLiteral("/Users/Shared/pane-automation.log");

// A copy of what an alert showed, kept because the dialog may be gone by the time the test looks.
struct ShownAlert {
    QStringList texts;
    QStringList buttons; // from left to right
    bool suppressionBox = false;
    QString screenshot;
};

QByteArray readLog()
{
    QFile file(kLog);
    // A log not yet written reads as empty, so the waits below can poll it from the start.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A preference pane among the related files, as the list shows it.
std::shared_ptr<BundleDepFileItem> paneItem()
{
    SampleMac mac;
    const QString pane = mac.addPreferencePane({ .name = "Tuner", .bundleId = "com.example.tuner" });
    // EXPECT is used because a GoogleTest ASSERT returns without a value, which a function with a
    // result cannot do.
    EXPECT_TRUE(mac.build());
    return BundleDepFileItem::initWithFileItem(
        FileItem::createTreeForPath(pane, 0), nullptr, BundleDepFileItem::GroupTypeByFileName(pane));
}

class PrefPaneAlerts : public testing::Test {
protected:
    void SetUp() override
    {
        qputenv("BRISKO_AUTOMATION_LOG", kLog.toUtf8());
        // A log left by an earlier test would satisfy the waits before anything has happened.
        QFile::remove(kLog);
        PrefPaneAlertSheetPresenter::install();
        // Ticking the box in one test turns the warning off, so it is turned on again for the
        // next.
        NSUserDefaultsSettings::setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(true);
        window.resize(1000, 697);
        window.show();
        window.activateWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its window on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    }
    void TearDown() override
    {
        qunsetenv("BRISKO_AUTOMATION_LOG");
        // Only one test sets this, but it is cleared after each, so a refusal cannot leak into the
        // others.
        qunsetenv("BRISKO_OSASCRIPT_DENY");
        PrefPaneAlertPresenter::setShared(nullptr);
        PrefPaneOpener::setShared(nullptr);
    }

    // Answers the next alert with the button of that title, after noting
    // what it shows.
    void answerWith(const QString& title, bool tick, const QString& screenshotName)
    {
        // The arguments are captured by value because the callback runs after answerWith has
        // returned.
        scope.whenShown<Platform::AlertDialog>([this, title, tick, screenshotName](Platform::AlertDialog& dialog) {
            ShownAlert seen;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                seen.texts << label->text();
            QList<QPushButton*> buttons = dialog.buttons();
            // Sorted by the screen position of each button's left edge, so that the recorded order
            // is what a user sees, whatever order the dialog lists them in.
            std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
                return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
            });
            for (const QPushButton* button : buttons)
                seen.buttons << button->text();
            seen.suppressionBox = dialog.suppressionButton() != nullptr;
            if (tick && dialog.suppressionButton())
                dialog.suppressionButton()->setChecked(true);
            // Taken after the tick and before the click, while the dialog is still up in its final
            // state.
            seen.screenshot = ViewsTestSupport::saveScreenshot(window, { &dialog }, screenshotName);
            shown.push_back(seen);
            for (QPushButton* button : dialog.buttons()) {
                if (button->text() == title)
                    button->click();
            }
        });
    }

    ViewsTestSupport::RunnerScope scope;
    QWidget window;
    std::vector<ShownAlert> shown;
};

} // namespace

TEST_F(PrefPaneAlerts, APaneOfTheRelatedFilesOpensAfterTheWarningOnTheWindow)
{
    const auto pane = paneItem();
    ASSERT_TRUE(pane);
    answerWith(QStringLiteral("OK"), true, QStringLiteral("pref-pane-warning"));
    pane->performLaunchAction();
    // Waits for the activation because it is the second of the two entries. Waiting for the first
    // could read the log half written.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return readLog().contains("activate System Preferences"); }, 30));
    EXPECT_EQ(readLog(), "open x-apple.systempreferences:com.example.tuner\nactivate System Preferences\n");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].suppressionBox);
    EXPECT_EQ(shown[0].buttons, (QStringList { "Cancel", "OK" }));
    EXPECT_FALSE(shown[0].screenshot.isEmpty());
    // The box was ticked: the next pane opens at once.
    EXPECT_FALSE(NSUserDefaultsSettings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert());
    // With the log gone, the entry awaited below can come only from the second launch.
    QFile::remove(kLog);
    pane->performLaunchAction();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return readLog().contains("com.example.tuner"); }, 30));
    // Still one alert in all, so the second launch showed no warning.
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(PrefPaneAlerts, EscapeOnTheWarningOpensNothing)
{
    scope.whenShown<Platform::AlertDialog>([this](Platform::AlertDialog& dialog) {
        // An empty record is enough, as only the number of alerts is checked here.
        shown.push_back({});
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The opening's completion comes once the answer has been acted on, and
    // after the opening script, had it run.
    bool completed = false;
    CustomBashScript::openPrefPaneInSystemPreferencesById(
        QStringLiteral("com.example.tuner"), &window, [&completed] { completed = true; });
    // Only after the completion does a missing log prove that nothing was opened. Checked earlier,
    // it might just not have been written yet.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return completed; }, 30));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(kLog));
    // Dismissing the warning must not switch it off for the next time.
    EXPECT_TRUE(NSUserDefaultsSettings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert());
}

TEST_F(PrefPaneAlerts, ARefusedControlShowsTheErrorAlertWhoseReadMoreOpensTheHelp)
{
    // With the warning off, the first alert to appear is the error, and the single registered
    // callback answers that one.
    NSUserDefaultsSettings::setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(false);
    qputenv("BRISKO_OSASCRIPT_DENY", "System Preferences");
    auto opener = std::make_shared<RecordingOpener>();
    Platform::URLOpener::setShared(opener);
    answerWith(QStringLiteral("Read more"), false, QStringLiteral("pref-pane-refused"));
    paneItem()->performLaunchAction();
    const bool opened = Platform::RunLoop::runUntil([&] { return !opener->opened.isEmpty(); }, 30);
    // Put back before the assertion, which leaves the test on failure and would keep the recording
    // opener installed.
    Platform::URLOpener::setShared(nullptr);
    ASSERT_TRUE(opened);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].suppressionBox);
    EXPECT_EQ(shown[0].buttons, (QStringList { "Read more", "OK" }));
    EXPECT_TRUE(opener->opened.first().path().endsWith(QStringLiteral("/permission")))
        << opener->opened.first().toString().toStdString();
    // The refused pane leaves no entry of its own in the log.
    EXPECT_FALSE(readLog().contains("com.example.tuner"));
}

} // namespace PrefPaneAlertsTestFile
