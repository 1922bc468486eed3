/*
 * Runs the presenter's crash alert against a scripted user and checks the answer it returns. A
 * callback registered before the alert starts notes the button titles, ticks the box if asked and
 * clicks the button with the wanted title. The tests then compare the returned button and check
 * box state.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Widgets/AlertDialog.h"
#include "Views/Controls/CrashAlertPresenter.h"
#include "Views/Support/RunnerScope.h"

#include <QCheckBox>
#include <QPushButton>

namespace CrashAlertPresenterTestFile {

namespace {

CrashReporterAlert sampleAlert(bool withSuppression)
{
    CrashReporterAlert alert;
    alert.messageText = QStringLiteral("Brisko quit unexpectedly.");
    alert.informativeText = QStringLiteral("Details");
    alert.buttonTitles = { QStringLiteral("Relaunch"), QStringLiteral("Report Us..."), QStringLiteral("Ignore") };
    // The title of the check box is filled in either way, so this flag alone asks for the box.
    alert.showsSuppressionButton = withSuppression;
    alert.suppressionButtonTitle = QStringLiteral("Don't send crash reports");
    return alert;
}

// Clicks the button with the title once the alert shows, optionally ticking
// the check box first.
CrashReporterAlertAnswer answerWith(const QString& title, bool tick, QStringList* shownTitles = nullptr)
{
    ViewsTestSupport::RunnerScope scope;
    // This has to be registered before runCrashAlert, which returns only with an answer. The
    // captures are copies, but shownTitles stays a pointer, so the caller's list must outlive the
    // alert.
    scope.whenShown<Platform::AlertDialog>([=](Platform::AlertDialog& dialog) {
        if (shownTitles) {
            for (QPushButton* button : dialog.buttons())
                *shownTitles << button->text();
        }
        if (tick && dialog.suppressionButton())
            dialog.suppressionButton()->setChecked(true);
        for (QPushButton* button : dialog.buttons()) {
            if (button->text() == title)
                button->click();
        }
    });
    CrashAlertPresenter presenter;
    // The tick flag also decides whether the alert asks for a check box, so an untested box never
    // appears in the button cases.
    return presenter.runCrashAlert(sampleAlert(tick));
}

} // namespace

TEST(CrashAlertPresenter, AnswersThePositionOfTheClickedButton)
{
    const struct {
        const char* title;
        int expected;
    } cases[] = { { "Relaunch", CrashReporterAlertAnswer::Relaunch },
        { "Report Us...", CrashReporterAlertAnswer::ReportUs }, { "Ignore", CrashReporterAlertAnswer::Ignore } };
    for (const auto& c : cases) {
        QStringList shown;
        const CrashReporterAlertAnswer answer = answerWith(QString::fromLatin1(c.title), false, &shown);
        EXPECT_EQ(answer.button, c.expected) << c.title;
        EXPECT_FALSE(answer.suppressionButtonChecked);
        // Exactly the three sample titles become buttons, with none added by the dialog.
        EXPECT_EQ(shown.size(), 3);
        EXPECT_TRUE(shown.contains(QStringLiteral("Report Us...")));
    }
}

TEST(CrashAlertPresenter, ReportsTheSuppressionCheckBox)
{
    const CrashReporterAlertAnswer answer = answerWith(QStringLiteral("Ignore"), true);
    EXPECT_EQ(answer.button, CrashReporterAlertAnswer::Ignore);
    EXPECT_TRUE(answer.suppressionButtonChecked);
}

} // namespace CrashAlertPresenterTestFile
