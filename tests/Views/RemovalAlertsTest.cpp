// What a removal asks of the person, shown by the program once it has
// started: the Finder route's confirmation sheet and the sudoers alert,
// each through the program's alert runner.
#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/UserDefaultsSettings.h"
#include "TestSupport.h"
#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/MultyStepRemoverData.h"
#include "Model/Removal/UnifiedRemoveItem.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "RecordingOpener.h"
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <atomic>

namespace RemovalAlertsTestFile {

namespace {

using Answer = Platform::ModalRunner::AlertAnswer;

// Takes the program's delegate through its launch, then runs removers that raise their alerts
// through the alert runner. Alerts are logged and answered by title, or shown for real when a test
// sets no answerer. The runner is declared before the delegate, so it is built first and destroyed
// after it.
class RemovalAlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Finder route (read once in a process, before any removal).
        Platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Remove:RemoveMode"), qint64(0));
        // The mode is read once in a process, so this also shows that no earlier read fixed
        // another one.
        ASSERT_EQ(UserDefaultsSettings::fileRemoveMode(), RemoveMode::finder);
        // Set before the launch, so an address opened during it would be recorded and not reach
        // the desktop.
        Platform::URLOpener::setShared(opener);
        delegate.applicationDidFinishLaunching();
        // What the launch left to the main queue, and what that left there.
        for (int round = 0; round < 3; ++round)
            ASSERT_TRUE(TestSupport::drainMainQueue());
        window.resize(640, 420);
        window.show();
    }
    void TearDown() override
    {
        // The sudoers path and the opener are shared by the whole process; left as they are, they
        // would carry over into the next test.
        MultyStepRemover::setSudoersPath(QStringLiteral("/etc/sudoers"));
        Platform::URLOpener::setShared(nullptr);
    }

    // The alerts the runner was asked to show, answered with the button.
    void answerAlertsWith(const QString& button)
    {
        // The button's title is captured by value, since the answerer is called long after this
        // function's argument is gone.
        Platform::ModalRunner::setAlertAnswererForTesting([this, button](const Platform::Alert& alert) {
            shown.push_back(alert.messageText);
            texts.push_back(alert.informativeText);
            QStringList titles;
            for (const Platform::AlertButton& each : alert.buttons())
                titles << each.title;
            buttons.push_back(titles);
            return std::optional<Answer>(Answer::clicking(button));
        });
    }

    // A try of one item that cannot remove itself, with "/etc/sudoers" of
    // the permissions given; waits for its end.
    std::shared_ptr<MultyStepRemover> failingTry(QFile::Permissions sudoersPermissions)
    {
        // A file of the test's own takes the place of the system's, so its permissions can be
        // changed at will.
        const QString sudoers = QStringLiteral("/Users/Shared/sudoers");
        QDir().mkpath(QStringLiteral("/Users/Shared"));
        QFile file(sudoers);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Closed before its permissions change, so the remover finds a finished, empty file.
        file.close();
        EXPECT_TRUE(QFile::setPermissions(sudoers, sudoersPermissions));
        // Must come before the start, as the try is to look at this path and not the system's.
        MultyStepRemover::setSudoersPath(sudoers);
        auto data = MultyStepRemoverData::init();
        data->windowForFinderAlert = &window;
        data->unifiedRemoverUsePermanentRemoveForFiles = true;
        data->unifiedRemoverItems = MultyStepRemoverData::Items { std::make_shared<UnifiedRemoveItem>() };
        const auto remover = MultyStepRemover::init();
        bool ended = false;
        // The block writes to a local variable by reference, so the function waits for the end
        // before it returns.
        remover->startUsing(data, [&ended] { ended = true; });
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return ended; }, 30.0));
        // Runs what the end of the try left to the main queue, so callers can compare the logs at
        // once.
        EXPECT_TRUE(TestSupport::drainMainQueue());
        return remover;
    }

    ViewsTestSupport::RunnerScope runner;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    AppDelegate delegate;
    QWidget window;
    // These three grow together, one entry for each alert, in the order asked; a test clears the
    // ones it compares.
    QStringList shown;
    QStringList texts;
    QList<QStringList> buttons;
};

} // namespace

TEST_F(RemovalAlertsTest, TheFinderRouteAsksOnTheRemovalsWindowBeforeItRetries)
{
    // Pairs a kind of removal and a button with the title and text expected, and with what the
    // callback should receive.
    struct Case {
        bool onlyApplications;
        const char* button;
        const char* title;
        const char* text;
        bool confirmed;
    };
    // Two passes cover both wordings and both answers: applications alone with Confirm, anything
    // else with Cancel.
    const Case cases[] = {
        { true, "Confirm", "Uninstalling Applications",
            "Removing applications requires your confirmation in Finder.\nPlease confirm the removal.", true },
        { false, "Cancel", "Items Removal",
            "Removing applications, system files or extensions requires your confirmation in Finder.\nPlease "
            "confirm the removal.",
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        shown.clear();
        texts.clear();
        answerAlertsWith(QString::fromLatin1(c.button));
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
        remover->setWindowForFinderAlert(&window);
        // Holds -1 until the callback sets 0 or 1, so a refusal differs from no answer yet. Being
        // atomic, it may be written from another thread while the loop here reads it.
        std::atomic<int> answer { -1 };
        remover->askAboutAbilityToRemoveWithTextAboutRemovingOnlyApps(
            c.onlyApplications, [&answer](bool confirmed) { answer = confirmed ? 1 : 0; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return answer.load() >= 0; }, 30.0));
        EXPECT_EQ(answer.load(), c.confirmed ? 1 : 0);
        EXPECT_EQ(shown, QStringList { QString::fromUtf8(c.title) });
        // The whole text is compared, line break included, so a change in wording has to be made
        // here too.
        EXPECT_EQ(texts, QStringList { QString::fromUtf8(c.text) });
    }
}

TEST_F(RemovalAlertsTest, TheSudoersAlertExplainsAndItsButtonsLeadOn)
{
    const QString title = QStringLiteral(
        "The removal process cannot be completed because of wrong permission for the configuration file");
    // Names the button to press and what must follow: the start of the opened address's scheme,
    // empty for none, and whether the support form appears.
    struct Case {
        const char* button;
        // What opened: nothing, the guide, or the support form.
        const char* scheme;
        bool supportForm;
    };
    const Case cases[] = { { "OK", "", false }, { "Read More", "http", false }, { "Contact Us\u2026", "", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        shown.clear();
        buttons.clear();
        opener->opened.clear();
        // The support dialog is shared by the passes. Closing it and giving it known text shows
        // afterwards whether this pass opened it or left it alone.
        SupportDialogWC::shared()->window()->close();
        SupportDialogWC::shared()->textView()->setPlainText(QStringLiteral("typed earlier"));
        answerAlertsWith(QString::fromUtf8(c.button));
        // These permissions are 0644; the owner's right to write is what differs from the accepted
        // 0440 below, besides reading by others.
        const auto remover = failingTry(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        ASSERT_TRUE(remover->notRemovedInfo());
        // One item was given and it cannot remove itself, so exactly one is reported.
        ASSERT_EQ(remover->notRemovedInfo()->size(), 1u);
        EXPECT_EQ(shown, QStringList { title });
        ASSERT_EQ(buttons.size(), 1);
        // The order counts as well as the titles, and it is the same whichever button is pressed.
        EXPECT_EQ(buttons[0], (QStringList { "Read More", "Contact Us\u2026", "OK" }));
        // An empty scheme means nothing may be opened; otherwise exactly one address is expected.
        ASSERT_EQ(opener->opened.size(), QString::fromLatin1(c.scheme).isEmpty() ? 0 : 1);
        if (!opener->opened.isEmpty()) {
            // Compares only the start of the scheme, so "http" accepts https as well.
            EXPECT_TRUE(opener->opened[0].scheme().startsWith(QLatin1String(c.scheme)))
                << opener->opened[0].toString().toStdString();
        }
        // The form shows the alert's title in place of what was typed.
        EXPECT_EQ(SupportDialogWC::shared()->window()->isVisible(), c.supportForm);
        EXPECT_EQ(SupportDialogWC::shared()->textView()->toPlainText(), c.supportForm ? title : "typed earlier");
    }
    // With "/etc/sudoers" read-only, as it must be, nothing is shown.
    shown.clear();
    // This is 0440. The answerer of the last pass is still set, so an alert would be logged in
    // shown.
    failingTry(QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(RemovalAlertsTest, TheSudoersAlertOnScreen)
{
    // Shown by the real runner: looked at, then closed with OK.
    bool seen = false;
    // No answerer is set in this test, so the dialog really appears. The hook is in place before
    // the try because the alert can come while the try is still being waited for.
    runner.whenShown<Platform::AlertDialog>([&seen](Platform::AlertDialog& dialog) {
        seen = true;
        ViewsTestSupport::saveScreenshot(dialog, QStringLiteral("removal-sudoers-alert"));
        // Finds OK by its text and presses it, which closes the dialog and lets the alert end.
        for (QPushButton* button : dialog.buttons()) {
            if (button->text() == QLatin1String("OK"))
                button->click();
        }
    });
    failingTry(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // Allows for a dialog that appears only after the try has returned, and fails if none comes
    // within 30 seconds.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return seen; }, 30.0));
}

} // namespace RemovalAlertsTestFile
