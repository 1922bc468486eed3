#pragma once

#include <memory>

class AlertGenerator;
class CrashReporterAlertPresenter;

// The crash reporter. start() installs, once per process, a terminate
// handler for uncaught exceptions and handlers for the crash signals, and
// offers the crash an earlier run left behind.
//
// A signal handler only writes the crash record (async-signal-safe calls
// only) into a file opened at start-up, then lets the signal end the process
// with its own status. The alert, the crash count and the e-mail report
// happen at the next start, or at once for an uncaught exception on the main
// thread. SIGPIPE is no crash: it is ignored, so writes fail with EPIPE.
class Quelmar {
public:
    static Quelmar& shared();

    // Call once the program has its main bundle and, for the alert, after
    // the views registered their presenter.
    static void start();

    // Diagnostic lines of the reporter; off unless switched on.
    static void turnOnLogs();
    static void turnOffLogs();
    static bool logsAreOn();

    // The alert presenter (by default one that shows nothing).
    static void setAlertPresenter(std::shared_ptr<CrashReporterAlertPresenter> presenter);
    static std::shared_ptr<CrashReporterAlertPresenter> alertPresenter();
    static std::shared_ptr<AlertGenerator> currentAlertGenerator();

    void setFallHandlers();

    // For tests that start the reporter afresh in one process: puts back the
    // handlers found at the start, closes the record file, and lets the next
    // start() install them again.
    static void uninstallForTesting();

private:
    Quelmar() = default;
};
