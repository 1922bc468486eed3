#pragma once

#include <QString>

#include <memory>

// What saving the diagnostic report asks of the interface: a path from the
// save panel, a word to the user when the file could not be written, and
// opening the written file. The interface registers its presenter; without
// one the report is never offered for saving.
class ReportSavePresenter {
public:
    virtual ~ReportSavePresenter() = default;

    // Runs the save panel modally, offering only files of that type and
    // proposing that name; the chosen path, null when the user cancels.
    virtual QString askForReportPath(const QString& allowedFileType, const QString& proposedName) = 0;
    // Tells the user that the report could not be written to the path.
    virtual void showReportWriteFailure(const QString& path) = 0;
    // Opens the written report with its default application.
    virtual void openReport(const QString& path) = 0;

    static std::shared_ptr<ReportSavePresenter> shared();
    // None removes the registered presenter.
    static void setShared(std::shared_ptr<ReportSavePresenter> presenter);
};
