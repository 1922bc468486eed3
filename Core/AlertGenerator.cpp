/*
 * Runs the crash dialog once per process and acts on the button chosen. Constructing an object
 * installs a fresh e-mail generator in a variable shared by the process, and showAlertWith takes
 * it from there when the user asks to report. An atomic flag admits one caller, while a mutex
 * guards the generator pointer. The stored "disabled" setting goes both ways: makeAlert reads it
 * to decide on the checkbox, and showAlertWith writes it back from the answer.
 */
#include "Core/AlertGenerator.h"

#include "Core/CacheManager.h"
#include "Core/CrashReporterRecordFile.h"
#include "Core/EmailGenerator.h"
#include "Core/NSBundleInfo.h"
#include "Core/Quelmar.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/URLOpener.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_alertShown { false };
std::mutex g_emailMutex;
std::shared_ptr<EmailGenerator> g_currentEmailGenerator;

} // namespace

AlertGenerator::AlertGenerator()
{
    auto generator = std::make_shared<EmailGenerator>();
    std::lock_guard lock(g_emailMutex);
    g_currentEmailGenerator = std::move(generator);
}

std::shared_ptr<EmailGenerator> AlertGenerator::currentEmailGenerator()
{
    // The caller gets its own share, so the generator stays alive for it even when a new
    // AlertGenerator replaces the current one.
    std::lock_guard lock(g_emailMutex);
    return g_currentEmailGenerator;
}

CrashReporterAlert AlertGenerator::makeAlert()
{
    const auto bundle = Platform::Bundle::mainBundle();
    CrashReporterAlert alert;
    alert.messageText = QStringLiteral("The application %1 quit unexpectedly.").arg(NSBundleInfo::appName(*bundle));
    alert.informativeText = QStringLiteral(
        "Mac OS X and other applications are not affected.\n\nClick Relaunch to launch the application again. "
        "Click Report Us to see more details and send report to the developers for improving the application.");
    alert.buttonTitles = { QStringLiteral("Relaunch"), QStringLiteral("Report Us..."), QStringLiteral("Ignore") };
    alert.showsSuppressionButton = CacheManager::sendCrashReportsDisabled();
    alert.suppressionButtonTitle = QStringLiteral("Send Crash Reports to Oruvex automatically");
    return alert;
}

bool AlertGenerator::showAlertWith(const CrashReporterRecord& record, bool processIsEnding)
{
    // exchange sets the flag and returns the old value in one step, so of two threads arriving
    // together just one goes on.
    if (g_alertShown.exchange(true))
        return false;
    CacheManager::incrementCrashesCount();
    const CrashReporterAlert alert = makeAlert();
    const CrashReporterAlertAnswer answer = Quelmar::alertPresenter()->runCrashAlert(alert);
    // True only when the box was offered and left unchecked: disabled and unchecked stays true,
    // disabled and checked becomes false, and without the box false is stored.
    CacheManager::setSendCrashReportsDisabled(alert.showsSuppressionButton && !answer.suppressionButtonChecked);

    // The crash has been offered now: a relaunched instance must not offer
    // it again, so the record goes before anything is launched.
    if (processIsEnding)
        CrashReporterRecordFile::consumeRecord();

    switch (answer.button) {
    case CrashReporterAlertAnswer::Relaunch:
        if (processIsEnding)
            Platform::URLOpener::shared()->launchApplication(Platform::Bundle::mainBundle()->bundlePath());
        break;
    case CrashReporterAlertAnswer::ReportUs:
        if (const auto emailGenerator = currentEmailGenerator())
            emailGenerator->generateEmailWith(record);
        break;
    default:
        break;
    }
    return true;
}

void AlertGenerator::resetAlertShownForTesting()
{
    g_alertShown = false;
}
