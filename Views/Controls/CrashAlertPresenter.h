#pragma once

#include "Core/CrashReporterAlertPresenter.h"

// Shows the crash reporter's alert through the program's modal runner, with
// its three buttons and, when asked, the do-not-show-again check box.
class CrashAlertPresenter : public CrashReporterAlertPresenter {
public:
    CrashReporterAlertAnswer runCrashAlert(const CrashReporterAlert& alert) override;
};
