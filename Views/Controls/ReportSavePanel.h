#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ReportSavePresenter.h"

#include <functional>
#include <memory>

class QFileDialog;
class QMessageBox;

// Saving the diagnostic report with the interface's own means: a modal save
// dialog, a warning box when the file could not be written, and the
// desktop's default application for the written file.
class ReportSavePanel : public ReportSavePresenter {
public:
    // Registers a panel as the report's presenter.
    static std::shared_ptr<ReportSavePanel> install();

    QString askForReportPath(const QString& allowedFileType, const QString& proposedName) override;
    void showReportWriteFailure(const QString& path) override;
    void openReport(const QString& path) override;

    // Called with the dialog or box just before it runs; tests answer
    // through them.
    void setDialogAboutToRunHandler(std::function<void(QFileDialog&)> handler)
    {
        m_dialogAboutToRun = std::move(handler);
    }
    void setAlertAboutToRunHandler(std::function<void(QMessageBox&)> handler)
    {
        m_alertAboutToRun = std::move(handler);
    }

private:
    std::function<void(QFileDialog&)> m_dialogAboutToRun;
    std::function<void(QMessageBox&)> m_alertAboutToRun;
};
