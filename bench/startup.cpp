// The main window's start: from the start of the program's process to the
// applications list showing the demo Mac's applications, offscreen; and
// the longest stall of the main thread while the main window scans the
// generated Mac (300 applications, about 100,000 entries under ~/Library),
// measured by a main-loop watchdog that ticks every 5 ms.
//
// The start is timed in a child process of this benchmark, started anew
// for each of five runs, from the moment it is started to the line it
// prints once the list shows the applications; the demo Mac is laid out by
// the demo's own tool first. Prints each run, the median, the longest
// stall, and last "startup/1s ratio: <n>" (the median start over one
// second).
#include "GeneratedMac.h"
#include "Core/AppNotification.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/WindowController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int StartRuns = 5;

AppsListVC* shownList()
{
    WindowController* controller = AppDelegate::getMainWindowCtrlOfShared();
    return controller && controller->getApplicationsVC() ? controller->getApplicationsVC()->appsListVC() : nullptr;
}

// The child: the program's own start, until the list shows applications.
int startOnce()
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    const bool listed = Platform::RunLoop::runUntil(
        [] {
            const AppsListVC* list = shownList();
            return list && list->isVisible() && list->appContainersOutlineView()->numberOfRows() > 0;
        },
        30.0);
    if (!listed)
        return 1;
    std::printf("listed %td rows\n", shownList()->appContainersOutlineView()->numberOfRows());
    std::fflush(stdout);
    return 0;
}

// The child: the main window scanning the generated Mac, and the longest
// time the main loop did not come round.
int scanWithWatchdog()
{
    const MacPlan plan = planMac();
    if (generateMac(plan, TargetEntries) < 0)
        return 70;
    Platform::RunLoop::runFor(3.0);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer watchdog;
    watchdog.setTimerType(Qt::PreciseTimer);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    bool finished = false;
    const auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(token, AppNotification::ScanFinishedNotificationName(),
        [&](const Platform::Notification&) { finished = true; });
    clock.start();
    watchdog.start(5);
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    Platform::RunLoop::runUntil([&] { return finished; }, 600.0);
    // The list's last update after the scan.
    Platform::RunLoop::runFor(1.5);
    std::printf("stall %lld %lld\n", static_cast<long long>(longest), static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);
    return finished ? 0 : 1;
}

// Runs this program again with the argument; answers the milliseconds from
// its start to its first line, and that line.
std::pair<double, QString> runChild(const QString& argument, int timeoutMs)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    child.start(QCoreApplication::applicationFilePath(), { argument });
    if (!child.waitForStarted(10000))
        return { -1, {} };
    while (!child.canReadLine() && child.state() == QProcess::Running)
        child.waitForReadyRead(timeoutMs);
    const double elapsed = millisecondsSince(start);
    const QString line = QString::fromUtf8(child.readLine()).trimmed();
    child.kill();
    child.waitForFinished(5000);
    return { line.isEmpty() ? -1 : elapsed, line };
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == QLatin1String("--start") || mode == QLatin1String("--scan")) {
        QApplication application(argc, argv);
        const QString bundle = QCoreApplication::applicationDirPath() + QStringLiteral("/../Brisko.app");
        Platform::Bundle::setMainBundlePathForTesting(bundle);
        return mode == QLatin1String("--start") ? startOnce() : scanWithWatchdog();
    }

    QCoreApplication application(argc, argv);
    if (!SampleMac::isInsideSandbox()) {
        std::fprintf(stderr, "startup: run me inside the sandbox (bench/run startup)\n");
        return 64;
    }
    QProcess demo;
    demo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/demomac"), {});
    if (!demo.waitForFinished(120000) || demo.exitCode() != 0) {
        std::fprintf(stderr, "startup: the demo Mac could not be laid out (build the demomac target first)\n");
        return 66;
    }
    // A Mac's files are not all a second old.
    Platform::RunLoop::runFor(3.0);

    std::vector<double> starts;
    for (int run = 0; run < StartRuns; ++run) {
        const auto [milliseconds, line] = runChild(QStringLiteral("--start"), 30000);
        if (milliseconds < 0) {
            std::fprintf(stderr, "startup: the list never showed the applications\n");
            return 70;
        }
        std::printf("start %d: %.1f ms (%s)\n", run + 1, milliseconds, qPrintable(line));
        starts.push_back(milliseconds);
    }
    const double start = median(starts);
    std::printf("start to the listed applications: %.1f ms (median of %d)\n", start, StartRuns);

    const auto [scanMs, stallLine] = runChild(QStringLiteral("--scan"), 600000);
    const QStringList stall = stallLine.split(QLatin1Char(' '));
    if (scanMs < 0 || stall.size() != 3) {
        std::fprintf(stderr, "startup: the scan of the generated Mac did not finish\n");
        return 70;
    }
    std::printf("longest main-thread stall while scanning the generated Mac: %s ms (over %s ms)\n",
        qPrintable(stall.at(1)), qPrintable(stall.at(2)));
    std::printf("startup/1s ratio: %.3f\n", start / 1000.0);
    return 0;
}
