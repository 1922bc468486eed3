// A full scan of a large generated Mac, from `rescan` to
// "ScanFinishedNotification", next to `find` walking the same folders in the
// same run: 300 applications of 60 vendors and about 100,000 entries under
// ~/Library, then the same Mac with four times the entries.
//
// The scan is the program's own: the applications-list manager, the
// applications search, the separation and the filling of the lists. Sizes
// are left out: the size calculation the scan starts at its end is cancelled
// as soon as the scan is finished. `find` walks the folders the scan reads
// (the scan locations, the Trash, ~/Library and /Library) without printing.
//
// Each Mac rests three seconds once written, as files at rest on a Mac are
// (the program distrusts what it kept of entries changed in the last two
// seconds). Prints the figures of both Macs (medians of three runs after a
// first scan, wall-clock, each tool run alternately so that both meet the
// same caches; the first scan's time is shown too), the peak resident
// memory after each, the time of each phase of the scan (medians, from the
// status lines the scan gives), "scan growth (4x files): <n>" and last
// "scan/find ratio: <n>" for the first Mac. With --timeline, every scan's
// status lines too, each with its time from the scan's start; with
// BRISKO_PERF_CONTROL naming the control FIFO of `perf record --control
// fifo:...`, the profiler records the scans only; under callgrind
// (`--instr-atstart=no`) each scan is counted in a dump of its own.
#include "Core/AppNotification.h"
#include "Core/SizeCalculation.h"
#include "GeneratedMac.h"
#include "Preamble.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>

namespace {

constexpr int ScanRuns = 3;
constexpr double RestSeconds = 3.0;

QStringList scannedFolders()
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    QStringList folders;
    for (const QString& folder : { QStringLiteral("/Applications"), home + QStringLiteral("/Applications"),
             home + QStringLiteral("/.Trash"), home + QStringLiteral("/Library"), QStringLiteral("/Library") }) {
        if (QFileInfo(folder).isDir())
            folders << folder;
    }
    return folders;
}

double timeFind()
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.setStandardErrorFile(QProcess::nullDevice());
    const auto start = Clock::now();
    find.start(QStringLiteral("find"), scannedFolders());
    find.waitForFinished(-1);
    return millisecondsSince(start);
}

// The phases of a scan, each from the status line that begins it to the
// one that begins the next; the last one ends with the scan.
struct Phase {
    const char* name;
    const char* startLine;
};
constexpr std::array<Phase, 4> Phases { {
    { "applications search", "Start scan all items..." },
    { "related files and separation", "Start search dependencies..." },
    { "leftovers", "Start add dependencies..." },
    { "filling the lists", "End add dependencies..." },
} };

struct ScanRun {
    double milliseconds = 0;
    qsizetype applications = 0;
    qsizetype leftovers = 0;
    std::array<double, Phases.size()> phases {};
};

// The phases' times of the scan that ended at `end`; a phase whose line is
// missing counts as nothing.
std::array<double, Phases.size()> phaseTimes(Clock::time_point end)
{
    std::array<Clock::time_point, Phases.size() + 1> starts;
    starts.fill(Clock::time_point {});
    starts.back() = end;
    for (const AppReport::TimedLine& timed : AppReport::shared().buildTimedStatusHistory()) {
        for (size_t phase = 0; phase < Phases.size(); ++phase) {
            if (starts[phase] == Clock::time_point {} && timed.line == QLatin1String(Phases[phase].startLine))
                starts[phase] = timed.when;
        }
    }
    std::array<double, Phases.size()> times {};
    for (size_t phase = 0; phase < Phases.size(); ++phase) {
        if (starts[phase] == Clock::time_point {})
            continue;
        size_t next = phase + 1;
        while (next < Phases.size() && starts[next] == Clock::time_point {})
            ++next;
        times[phase] = std::chrono::duration<double, std::milli>(starts[next] - starts[phase]).count();
    }
    return times;
}

// Whether each scan's status lines are printed with their times.
bool g_printTimeline = false;

ScanRun timeScan(const char* label)
{
    // The scan runs under an event loop of its own, as under the program's:
    // a block the scan puts on the main queue runs as soon as it comes, not
    // at the next turn of a polling wait.
    QEventLoop loop;
    std::atomic<bool> finished = false;
    auto end = Clock::now();
    const auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotification::ScanFinishedNotificationName(), [&](const auto&) {
            end = Clock::now();
            finished = true;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    QTimer::singleShot(std::chrono::minutes(10), &loop, &QEventLoop::quit);
    const auto manager = AppsListManager::GetInstance();
    const auto start = Clock::now();
    Bench::tellProfiler("enable\n");
    manager->rescan();
    if (!finished)
        loop.exec();
    Bench::tellProfiler("disable\n");
    Bench::dumpProfile(label);
    if (!finished)
        end = Clock::now();
    ScanRun run;
    run.milliseconds = std::chrono::duration<double, std::milli>(end - start).count();
    run.phases = phaseTimes(end);
    if (g_printTimeline) {
        for (const AppReport::TimedLine& timed : AppReport::shared().buildTimedStatusHistory()) {
            std::printf("  %7.1f ms %s\n", std::chrono::duration<double, std::milli>(timed.when - start).count(),
                qPrintable(timed.line));
        }
        std::printf("  %7.1f ms (the scan's end)\n", run.milliseconds);
    }
    SizeCalculation::GetInstance().cancelAllCalculations();
    Platform::NotificationCenter::defaultCenter().removeObserver(observer.get());
    run.applications = manager->getList()->countOfApps();
    run.leftovers = manager->getLeftovers()->countOfApps();
    // Let what the end of the scan queued settle before the next run.
    Platform::RunLoop::runUntil([] { return false; }, 0.5);
    return run;
}

struct MacResult {
    double find = 0;
    double scan = 0;
    long peakKilobytes = 0;
};

MacResult measureMac(const char* label)
{
    std::vector<double> finds;
    std::vector<double> scans;
    std::array<std::vector<double>, Phases.size()> phases;
    ScanRun last;
    // A first scan and walk warm the caches and the program's first-use work.
    timeFind();
    const double firstScan = timeScan("first scan").milliseconds;
    for (int run = 0; run < ScanRuns; ++run) {
        finds.push_back(timeFind());
        last = timeScan("rescan");
        scans.push_back(last.milliseconds);
        for (size_t phase = 0; phase < Phases.size(); ++phase)
            phases[phase].push_back(last.phases[phase]);
    }
    MacResult result { median(finds), median(scans), peakResidentKilobytes() };
    std::printf("%s: find %.1f ms, scan %.1f ms (medians of %d; the first scan took %.1f ms); %lld applications, "
                "%lld leftovers listed; peak RSS %.1f MB\n",
        label, result.find, result.scan, ScanRuns, firstScan, static_cast<long long>(last.applications),
        static_cast<long long>(last.leftovers), double(result.peakKilobytes) / 1024.0);
    std::printf("%s: phases (medians):", label);
    for (size_t phase = 0; phase < Phases.size(); ++phase)
        std::printf("%s %s %.1f ms", phase == 0 ? "" : ",", Phases[phase].name, median(phases[phase]));
    std::printf("\n");
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("scan", Bench::InSandbox | Bench::WithKnowledgeBase))
        return status;
    g_printTimeline = application.arguments().contains(QStringLiteral("--timeline"));

    const MacPlan plan = planMac();
    const QString library = PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/Library");
    std::vector<MacResult> results;
    for (const int factor : { 1, 4 }) {
        Platform::FileManager::defaultManager().removeItemAtPath(library);
        const auto start = Clock::now();
        const int written = generateMac(plan, factor * TargetEntries);
        if (written < 0)
            return 70;
        std::printf("Mac %dx: %lld applications of %d vendors, %zu domains, %d entries under ~/Library, written "
                    "in %.1f s\n",
            factor, static_cast<long long>(plan.applicationPaths.size()), Vendors, plan.identifiers.size(), written,
            millisecondsSince(start) / 1000.0);
        // A Mac's files are not all a second old: what the program keeps of
        // a file or folder it trusts only once the entry's times are a few
        // seconds old, so the new Mac rests before it is measured.
        Platform::RunLoop::runUntil([] { return false; }, RestSeconds);
        const std::string label = "Mac " + std::to_string(factor) + "x";
        results.push_back(measureMac(label.c_str()));
    }
    Platform::FileManager::defaultManager().removeItemAtPath(library);

    const MacResult& single = results.front();
    const MacResult& larger = results.back();
    std::printf("find growth (4x files): %.2f\n", larger.find / single.find);
    std::printf("scan growth (4x files): %.2f\n", larger.scan / single.scan);
    std::printf("scan/find ratio: %.3f\n", single.scan / single.find);
    return 0;
}
