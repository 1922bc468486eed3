#pragma once

#include "Core/CrashReporterAlertPresenter.h"

#include <functional>

class QMessageBox;

// Shows the crash reporter's alert as a modal message box with its three
// buttons and, when asked, the do-not-show-again check box.
class CrashAlertPresenter : public CrashReporterAlertPresenter {
public:
    CrashReporterAlertAnswer runCrashAlert(const CrashReporterAlert& alert) override;

    // Called with the box just before it runs; tests answer through it.
    void setAboutToRunHandler(std::function<void(QMessageBox&)> handler) { m_aboutToRun = std::move(handler); }

private:
    std::function<void(QMessageBox&)> m_aboutToRun;
};
