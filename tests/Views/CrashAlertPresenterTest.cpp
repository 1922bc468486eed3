#include <gtest/gtest.h>

#include "Views/Controls/CrashAlertPresenter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>

namespace {

CrashReporterAlert sampleAlert(bool withSuppression)
{
    CrashReporterAlert alert;
    alert.messageText = QStringLiteral("Brisko quit unexpectedly.");
    alert.informativeText = QStringLiteral("Details");
    alert.buttonTitles = { QStringLiteral("Relaunch"), QStringLiteral("Report Us..."), QStringLiteral("Ignore") };
    alert.showsSuppressionButton = withSuppression;
    alert.suppressionButtonTitle = QStringLiteral("Don't send crash reports");
    return alert;
}

// Clicks the button with the title once the box runs, optionally ticking the
// check box first.
CrashReporterAlertAnswer answerWith(const QString& title, bool tick, QStringList* shownTitles = nullptr)
{
    CrashAlertPresenter presenter;
    presenter.setAboutToRunHandler([&](QMessageBox& box) {
        if (shownTitles) {
            for (QAbstractButton* button : box.buttons())
                *shownTitles << button->text();
        }
        QTimer::singleShot(0, &box, [&box, title, tick] {
            if (tick && box.checkBox())
                box.checkBox()->setChecked(true);
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == title)
                    button->click();
            }
        });
    });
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
