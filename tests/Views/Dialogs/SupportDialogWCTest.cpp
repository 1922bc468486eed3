#include <gtest/gtest.h>

#include "Network/NSUserDefaultsPromoManagerDefaults.h"
#include "Network/SupportReportFiles.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "StandInMailComposer.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/SupportDialogWC.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace SupportDialogWCTestFile {

namespace {

// The value of the composer's option, or null.
QString option(const QStringList& arguments, const char* name)
{
    // Whole arguments are compared, so a name that merely occurs inside the message body is not
    // found.
    const qsizetype at = arguments.indexOf(QLatin1String(name));
    // A name in last place has no value after it and gives null, just like a missing one.
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// Each test gets its own composer, but dialog() hands out the same form every time.
class SupportDialogWCTest : public testing::Test {
protected:
    SupportDialogWC& dialog() const { return *SupportDialogWC::shared(); }
    StandInMailComposer composer;
};

} // namespace

TEST_F(SupportDialogWCTest, TheFormExplainsAndSendsTheTextWithTheSignatureAndTheReport)
{
    SupportDialogWC::pleaseShowWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog().window(), 30000));
    EXPECT_EQ(dialog().window()->windowTitle(), "Brisko Support");
    EXPECT_EQ(dialog().attachmentCheckbox()->title(), "Attach profile report to help us resolve the issue ASAP");
    EXPECT_EQ(dialog().sendButton()->title(), "Preview & Send");
    EXPECT_EQ(dialog().closeDialogButton()->title(), "Close");
    EXPECT_TRUE(dialog().attachmentCheckbox()->isOn());
    // The second line looks like an option of the composer. It has to stay part of the one body
    // argument, so further down "--attach" is counted exactly once, for the real report.
    dialog().textView()->setPlainText(QStringLiteral("The scan stops at 40 %.\n--attach /etc/passwd"));
    ViewsTestSupport::saveScreenshot(*dialog().window(), QStringLiteral("support-dialog"));

    dialog().sendButton()->click();
    // The composer is a program of its own, so its arguments have to be waited for.
    const auto arguments = composer.waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(option(*arguments, "--subject"), "Brisko Pro Premium Support");
    const QString body = option(*arguments, "--body");
    // What was typed comes first, then an empty line, then the signature with the program's name
    // and version.
    EXPECT_TRUE(body.startsWith(QStringLiteral("The scan stops at 40 %.\n--attach /etc/passwd\n\n")))
        << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Brisko Pro v"))) << body.toStdString();
    const QString report = option(*arguments, "--attach");
    EXPECT_EQ(QFileInfo(report).fileName(), "report.txt");
    EXPECT_TRUE(QFileInfo(report).isFile());
    EXPECT_EQ(arguments->count(QStringLiteral("--attach")), 1);
    // The recipient comes without an option name, after all the options.
    EXPECT_EQ(arguments->last(), "support@oruvex.com");
    EXPECT_FALSE(dialog().window()->isVisible());

    // The mail program may read the report only when the message goes: it
    // stays while the program runs, and goes with its folder when the
    // program ends.
    EXPECT_TRUE(SupportReportFiles::shared().kept().contains(report));
    // Takes the part of the mail program's end. The report's folder goes too, as it was made for
    // that one report.
    SupportReportFiles::shared().removeAll();
    EXPECT_FALSE(QFileInfo::exists(report));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(report).absolutePath()));
}

// Without a mail program nothing took the message: its report goes at once.
TEST(SupportDialogWithoutAMailProgram, LeavesNoReportBehind)
{
    // With a search path that leads nowhere, no mail program can be found by its name.
    qputenv("PATH", QByteArrayLiteral("/nonexistent"));
    const QString temporary = Platform::FileManager::temporaryDirectory();
    // Lists the report files anywhere below the temporary folder. Comparing the lists before and
    // after allows for reports that were already there.
    const auto reports = [&] {
        QStringList found;
        QDirIterator entries(temporary, { QStringLiteral("report.txt") }, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext())
            found << entries.next();
        return found;
    };
    const QStringList before = reports();
    SupportDialogWC::pleaseShowWindow();
    SupportDialogWC::shared()->textView()->setPlainText(QStringLiteral("Hello"));
    // Without a report to attach, the unchanged list would prove nothing, so attaching is switched
    // on whatever an earlier test stored.
    NSUserDefaultsPromoManagerDefaults::setIsNeedToAttachProfileReport(true);
    SupportDialogWC::shared()->sendButton()->click();
    EXPECT_EQ(reports(), before);
    // The list of kept reports has to be empty as well, since no program is running that could
    // still read one.
    EXPECT_TRUE(SupportReportFiles::shared().kept().isEmpty());
}

TEST_F(SupportDialogWCTest, UncheckingTheReportIsRememberedAndAnEmptyTextStillSendsTheSignature)
{
    SupportDialogWC::pleaseShowWindow();
    // The click turns the box off only because it starts out checked.
    dialog().attachmentCheckbox()->click();
    EXPECT_FALSE(dialog().attachmentCheckbox()->isOn());
    EXPECT_FALSE(NSUserDefaultsPromoManagerDefaults::isNeedToAttachProfileReport());
    // Looks at the stored value itself, so a change of the key or of the value's type is noticed
    // too.
    EXPECT_EQ(Platform::UserDefaults::standardUserDefaults().objectForKey("PROMO_MANAGER:send_profile_report"),
        QVariant(false));
    // As a new run reads it.
    Platform::UserDefaults::resetStandardUserDefaults();
    EXPECT_FALSE(NSUserDefaultsPromoManagerDefaults::isNeedToAttachProfileReport());

    dialog().sendButton()->click();
    const auto arguments = composer.waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_FALSE(arguments->contains(QStringLiteral("--attach")));
    // With no text typed the body begins with the two line breaks that otherwise part the text
    // from the signature.
    EXPECT_TRUE(option(*arguments, "--body").startsWith(QStringLiteral("\n\n")));

    // A value that is no number counts as checked.
    Platform::UserDefaults::standardUserDefaults().setObject("PROMO_MANAGER:send_profile_report", "no");
    EXPECT_TRUE(NSUserDefaultsPromoManagerDefaults::isNeedToAttachProfileReport());
}

TEST_F(SupportDialogWCTest, ClosingKeepsTheTextAndAnEnteredMessageReplacesIt)
{
    SupportDialogWC::pleaseShowWindow();
    dialog().textView()->setPlainText(QStringLiteral("Half a sentence"));
    // Closing only hides the window; showing it again brings back the same text.
    dialog().closeDialogButton()->click();
    EXPECT_FALSE(dialog().window()->isVisible());
    SupportDialogWC::pleaseShowWindow();
    EXPECT_EQ(dialog().textView()->toPlainText(), "Half a sentence");
    // The entered message takes the place of the old text and is not added to it.
    SupportDialogWC::pleaseShowWindowWithEnteredMessage(QStringLiteral("Permissions are wrong"));
    EXPECT_TRUE(dialog().window()->isVisible());
    EXPECT_EQ(dialog().textView()->toPlainText(), "Permissions are wrong");
    // Neither closing nor showing the form may start the mail program; only the send button does
    // that.
    EXPECT_FALSE(composer.wasStarted());
}

// No mail program on the desktop: the form stays, with what was typed, and
// says so; it was taken down as if sent.
TEST(SupportDialogWithoutAMailProgram, TheFormStaysWithItsTextAndSaysSo)
{
    ViewsTestSupport::RunnerScope runner;
    QStringList told;
    // Registered before sending, because the alert comes up as a result of the click. It collects
    // the alert's texts and presses its first button, so the alert does not stay open over the
    // form.
    runner.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& sheet) {
        for (const QLabel* label : sheet.findChildren<QLabel*>()) {
            // Labels without text are left out, so the list holds just the headline and the
            // explanation.
            if (!label->text().isEmpty())
                told << label->text();
        }
        ViewsTestSupport::saveScreenshot(
            *SupportDialogWC::shared()->window(), { &sheet }, QStringLiteral("support-dialog-no-mail-program"));
        sheet.buttons().first()->click();
    });
    SupportDialogWC::pleaseShowWindow();
    SupportDialogWC& dialog = *SupportDialogWC::shared();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.window(), 30000));
    dialog.textView()->setPlainText(QStringLiteral("The scan stops at 40 %."));
    dialog.sendButton()->click();
    // The first collected text is the sign that the alert has appeared; without one the test stops
    // after 30 seconds.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !told.isEmpty(); }, 30.0));
    EXPECT_EQ(told,
        QStringList({ "Can’t open the message",
            "No mail program on this computer took it. What you wrote stays in the form." }));
    EXPECT_TRUE(dialog.window()->isVisible());
    EXPECT_EQ(dialog.textView()->toPlainText(), "The scan stops at 40 %.");
}

} // namespace SupportDialogWCTestFile
