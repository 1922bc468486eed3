#include "Views/Controls/ReportSavePanel.h"

#include "Platform/Workspace/URLOpener.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

std::shared_ptr<ReportSavePanel> ReportSavePanel::install()
{
    auto panel = std::make_shared<ReportSavePanel>();
    ReportSavePresenter::setShared(panel);
    return panel;
}

QString ReportSavePanel::askForReportPath(const QString& allowedFileType, const QString& proposedName)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Our own dialog behaves the same on every desktop, and a typed name
    // gets the one allowed extension as the Mac's panel gives it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("*.%1").arg(allowedFileType));
    dialog.setDefaultSuffix(allowedFileType);
    dialog.selectFile(proposedName + QLatin1Char('.') + allowedFileType);

    if (m_dialogAboutToRun)
        m_dialogAboutToRun(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

void ReportSavePanel::showReportWriteFailure(const QString& path)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral("The report could not be saved."));
    box.setInformativeText(QStringLiteral("The file \"%1\" could not be written. Choose another folder and try again.")
                               .arg(QDir::toNativeSeparators(path)));
    box.setStandardButtons(QMessageBox::Ok);
    if (m_alertAboutToRun)
        m_alertAboutToRun(box);
    box.exec();
}

void ReportSavePanel::openReport(const QString& path)
{
    Platform::URLOpener::shared()->openURL(QUrl::fromLocalFile(path));
}
