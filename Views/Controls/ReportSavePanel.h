#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ReportSavePresenter.h"

#include <memory>

// Saving the diagnostic report with the interface's own means, through the
// program's modal runner: a save panel, a warning alert when the file could
// not be written, and the desktop's default application for the written
// file.
class ReportSavePanel : public ReportSavePresenter {
public:
    // Registers a panel as the report's presenter.
    static std::shared_ptr<ReportSavePanel> install();

    QString askForReportPath(const QString& allowedFileType, const QString& proposedName) override;
    void showReportWriteFailure(const QString& path) override;
    void openReport(const QString& path) override;
};
