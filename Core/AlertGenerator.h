#pragma once

#include "Core/CrashReporterAlertPresenter.h"
#include "Core/CrashReporterRecord.h"

#include <memory>

class EmailGenerator;

// Offers a crash to the user: the alert, the crash count and, on request,
// the e-mail report. At most one alert per process.
class AlertGenerator {
public:
    // Makes a new e-mail generator the current one.
    AlertGenerator();

    static std::shared_ptr<EmailGenerator> currentEmailGenerator();

    // processIsEnding: the crash happened in this process (an uncaught
    // exception on the main thread), so "Relaunch" starts a new instance;
    // for a crash of an earlier run the program is already running again.
    // Answers false when an alert was shown before and nothing happened.
    bool showAlertWith(const CrashReporterRecord& record, bool processIsEnding);

    static CrashReporterAlert makeAlert();

    static void resetAlertShownForTesting();
};
