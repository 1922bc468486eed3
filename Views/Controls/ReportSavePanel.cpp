/*
 * Carries out the report presenter's three steps with the platform's dialogs: asking for a path,
 * telling of a failed write and opening the file. install() creates a panel and makes it the
 * shared presenter, through which the saving code can reach it. The object keeps no state between
 * the calls.
 */
#include "Views/Controls/ReportSavePanel.h"

#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/Workspace/URLOpener.h"

#include <QDir>
#include <QUrl>

std::shared_ptr<ReportSavePanel> ReportSavePanel::install()
{
    auto panel = std::make_shared<ReportSavePanel>();
    ReportSavePresenter::setShared(panel);
    return panel;
}

QString ReportSavePanel::askForReportPath(const QString& allowedFileType, const QString& proposedName)
{
    // A typed name gets the one allowed extension, as the Mac's panel gives
    // it.
    Platform::SavePanel panel;
    panel.allowedFileTypes = { allowedFileType };
    // The type is expected without its dot: "report" and "txt" give "report.txt".
    panel.nameFieldStringValue = proposedName + QLatin1Char('.') + allowedFileType;
    // Any response other than OK returns a null string, so an empty path means that no file was
    // chosen.
    if (Platform::ModalRunner::shared()->runPanel(panel) != Platform::ModalRunner::ModalResponseOK)
        return {};
    return panel.chosenPath();
}

void ReportSavePanel::showReportWriteFailure(const QString& path)
{
    Platform::Alert alert;
    alert.messageText = QStringLiteral("The report could not be saved.");
    alert.informativeText = QStringLiteral("The file \"%1\" could not be written. Choose another folder and try again.")
                                .arg(QDir::toNativeSeparators(path));
    alert.addButtonWithTitle(QStringLiteral("OK"));
    alert.runModal();
}

void ReportSavePanel::openReport(const QString& path)
{
    // Building the URL from a path keeps characters such as "#" part of the file name.
    Platform::URLOpener::shared()->openURL(QUrl::fromLocalFile(path));
}
