/*
 * Exercises a panel that asks where to save a report, tells of a failed write and opens a written
 * one, with no user at the screen. Its dialogs are modal, so each test installs a handler first;
 * the handler reads the dialog and answers it while the asking call still waits, and the test then
 * checks what the call returned or the handler noted. Opening goes through a shared opener, which
 * a recorder replaces for the moment.
 */
#include <gtest/gtest.h>

#include "RecordingOpener.h"
#include "Core/PathsGenerator.h"
#include "Platform/Workspace/URLOpener.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Views/Controls/ReportSavePanel.h"
#include "Views/Support/RunnerScope.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace ReportSavePanelTestFile {

namespace {

QString desktop()
{
    return PathsGenerator::GetInstance().getHomeDirectory() + "/Desktop";
}

} // namespace

TEST(ReportSavePanel, ProposesATextFileAndAnswersTheChosenPath)
{
    QDir().mkpath(desktop());
    ViewsTestSupport::RunnerScope scope;
    ReportSavePanel panel;
    QString proposed;
    QStringList filters;
    QString suffix;
    Platform::WidgetModalRunner::setAboutToShowHandlerForTesting([&](QWidget& shown) {
        auto& dialog = static_cast<QFileDialog&>(shown);
        dialog.setDirectory(desktop());
        proposed = dialog.selectedFiles().value(0);
        filters = dialog.nameFilters();
        suffix = dialog.defaultSuffix();
        // Answered from a zero timer, so the dialog is filled in and accepted on a turn of its
        // event loop, after this handler has returned.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.selectFile(desktop() + "/chosen");
            // Through QDialog: the file dialog's own accept checks the name
            // as a click on Save does.
            static_cast<QDialog&>(dialog).accept();
        });
    });
    const QString path = panel.askForReportPath("txt", "report");
    EXPECT_TRUE(proposed.endsWith("/report.txt")) << proposed.toStdString();
    EXPECT_EQ(filters, QStringList { "*.txt" });
    EXPECT_EQ(suffix, "txt");
    // A typed name gets the allowed extension.
    EXPECT_EQ(path, desktop() + "/chosen.txt");
}

TEST(ReportSavePanel, CancellingAnswersNoPath)
{
    ViewsTestSupport::RunnerScope scope;
    ReportSavePanel panel;
    scope.whenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    // Null, not merely empty: an empty but non-null string would fail here.
    EXPECT_TRUE(panel.askForReportPath("txt", "report").isNull());
}

TEST(ReportSavePanel, ShowsTheFailedPathAndOpensWrittenReports)
{
    ViewsTestSupport::RunnerScope scope;
    ReportSavePanel panel;
    QString shown;
    scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
        // A bar closes each label's text, so finding the sentence with its bar also proves that
        // the label ends there.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            shown += label->text() + "|";
        dialog.buttons().value(0)->click();
    });
    panel.showReportWriteFailure("/Users/Shared/Missing/report.txt");
    EXPECT_TRUE(shown.contains("The report could not be saved.|")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("/Users/Shared/Missing/report.txt"));

    auto opener = std::make_shared<RecordingOpener>();
    // The shared opener is reset with null before the check, so the recorder does not stay in
    // place after this test; the local pointer still holds what it recorded.
    Platform::URLOpener::setShared(opener);
    panel.openReport("/Users/Shared/report.txt");
    Platform::URLOpener::setShared(nullptr);
    EXPECT_EQ(opener->opened, QList<QUrl> { QUrl::fromLocalFile("/Users/Shared/report.txt") });
}

} // namespace ReportSavePanelTestFile
