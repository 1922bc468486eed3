// Removing the related files of a generated application through the
// unified remover, with the removal log on, side by side with mv and rm -rf
// of the same top-level items in one process each.
//
// The application has 10,000 files in 2,000 folders: 12,000 top-level items
// (each file, then each folder). Prints the wall time and the processor
// time (user and system, of every thread; for the tools, of the child) of
// each, the median of 3 runs, and when the engine's completion came (the
// log is written after it, on the log's own queue), then "removal/rm
// ratio: <n>" and last "removal/mv ratio: <n>" (our median wall time until
// the log is written / theirs).
// Every file has a name of its own, so that mv moves each item as the
// engine does: mv keeps a name it has just created, and of files with
// repeated names it would move only the first of each name and leave the
// rest to go with their folders (2,005 moves instead of 12,000). The
// engine's run to the Trash over such a tree (five names repeated 2,000
// times, each moved file numbered in the Trash) is printed beside, for
// the numbering's cost; it is not in the ratios.
// `bench/run removal FOLDERS RUNS` takes other counts, for a profiler;
// with BRISKO_PERF_CONTROL naming the control FIFO of `perf record
// --control fifo:...`, the profiler records the engine's runs only.
#include "Preamble.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/VQLog.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/Removal/UnifiedRemoverProgressListener.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileManager.h"
#include "tests/Model/RelatedFilesTestDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

int Folders = 2000;
constexpr int FilesPerFolder = 5;
int Runs = 3;

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

// The processor time of this process (all threads), or of its children
// that ended and were waited for.
double processorTime(bool children)
{
    if (!children) {
        timespec time {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    }
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall and processor seconds of the runs of one contender.
struct Figures {
    std::vector<double> wall;
    std::vector<double> processor;
    std::vector<double> completed;

    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    double wallMedian() const { return median(wall); }
    double processorMedian() const { return median(processor); }
};

QString root()
{
    return PathsGenerator::GetInstance().buildUserApplicationSupportDirectory() + QStringLiteral("/Generated App");
}

// The top-level items: every file, then every folder. The files of each
// folder are named after it, or all alike ("file 0.dat" to "file 4.dat").
enum class Names { Distinct, Repeated };

QStringList generate(Names names = Names::Distinct)
{
    QStringList files;
    QStringList folders;
    for (int f = 0; f < Folders; ++f) {
        const QString folder = root() + QStringLiteral("/folder %1").arg(f);
        QDir().mkpath(folder);
        folders.append(folder);
        for (int i = 0; i < FilesPerFolder; ++i) {
            const QString path = names == Names::Distinct ? folder + QStringLiteral("/file %1-%2.dat").arg(f).arg(i)
                                                          : folder + QStringLiteral("/file %1.dat").arg(i);
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                (void)::write(fd, "some bytes of data", 18);
                ::close(fd);
            }
            files.append(path);
        }
    }
    // The examination of a file keeps its folders' facts for half a second;
    // a small tree made anew at the same paths within that time would be
    // examined with the old folders' identities and refused whole.
    Platform::ExaminedPlace::forgetRecentFoldersForTesting();
    return files + folders;
}

void clean(const QString& trash)
{
    Platform::FileManager::defaultManager().removeItemAtPath(root());
    Platform::FileManager::defaultManager().removeItemAtPath(trash);
}

// The host's own tool: the sandbox's stand-ins of rm and mv (which look
// at the Mac's flags first) stand in front of it.
QString hostTool(const QString& name)
{
    const QString host = QStringLiteral("/usr/bin/.macbox-host/") + name;
    return QFileInfo(host).isExecutable() ? host : name;
}

void runTool(const QString& program, const QStringList& arguments, Figures& figures)
{
    const double processor = processorTime(true);
    const auto start = Clock::now();
    QProcess tool;
    tool.start(hostTool(program), arguments);
    tool.waitForFinished(-1);
    figures.wall.push_back(since(start));
    figures.processor.push_back(processorTime(true) - processor);
}

class CountingListener : public UnifiedRemoverProgressListener {
public:
    void onUnifiedRemover(
        const std::shared_ptr<UnifiedRemover>&, const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items) override
    {
        ++calls;
        delivered += items.size();
    }
    int calls = 0;
    size_t delivered = 0;
};

struct RunResult {
    double seconds = 0;
    double completed = 0;
    double processor = 0;
    int progressCalls = 0;
    size_t delivered = 0;
    int left = 0;
};

// One run through the engine; the time includes writing the log.
RunResult removeThroughEngine(const QStringList& paths, bool permanently)
{
    using namespace RelatedFilesTest;
    const auto app = TestApp::make(QStringLiteral("bi:com.example.generated"));
    UnifiedRemover::Items items;
    for (const QString& path : paths) {
        const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 3));
        app->list()->addDependencyItem(item, QStringLiteral("Application Support"));
        items.push_back(item);
    }
    // The benchmark waits as the program's main loop does, asleep until an
    // event comes: the engine's completion, or a change in the log folder
    // (the log is written after the completion, on the log's queue). A
    // poll that listed the folder every half millisecond spent processor
    // time of its own in the middle of the removal's. Only a finished log
    // counts: its writing goes through a temporary file beside it.
    const QString logFolder = VQLog::shared().logFolderPath();
    QDir().mkpath(logFolder);
    QDir logs(logFolder, QStringLiteral("*.log"), QDir::NoSort, QDir::Files);
    const auto logsBefore = logs.entryList().size();
    auto listener = std::make_shared<CountingListener>();
    bool done = false;
    double completed = 0;
    QEventLoop loop;
    const auto finished = [&] {
        logs.refresh(); // a QDir keeps its first listing
        return done && logs.entryList().size() > logsBefore;
    };
    const auto quitIfFinished = [&] {
        if (finished())
            loop.quit();
    };
    QFileSystemWatcher watcher(QStringList { logFolder });
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, quitIfFinished);
    QTimer::singleShot(std::chrono::minutes(10), &loop, &QEventLoop::quit);
    Bench::tellProfiler("enable\n");
    const double processor = processorTime(false);
    const auto start = Clock::now();
    UnifiedRemover::initWithPermanentlyFlag(permanently)->removeItems(items, listener, [&] {
        done = true;
        completed = since(start);
        quitIfFinished();
    });
    if (!finished())
        loop.exec();
    Bench::tellProfiler("disable\n");
    RunResult result { since(start), completed, processorTime(false) - processor, listener->calls, listener->delivered, 0 };
    for (const QString& path : paths)
        result.left += QFileInfo::exists(path) ? 1 : 0;
    AppDependencyItemGenerator::GetInstance().clearCache();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (const int status = Bench::preamble("removal", Bench::InSandbox))
        return status;
    if (argc > 1)
        Folders = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        Runs = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    const QString mvTrash = PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/.Trash-mv");

    Figures mv, rm, toTrash, deleted, repeated;
    int progressCalls = 0;
    size_t delivered = 0;
    int left = 0;
    bool throttled = true;
    const auto note = [&](const RunResult& run, Figures& figures) {
        figures.wall.push_back(run.seconds);
        figures.processor.push_back(run.processor);
        figures.completed.push_back(run.completed);
        progressCalls = std::max(progressCalls, run.progressCalls);
        delivered = std::max(delivered, run.delivered);
        left = std::max(left, run.left);
        throttled = throttled && run.progressCalls <= int(run.seconds) + 2;
    };
    for (int run = 0; run < Runs; ++run) {
        clean(trash);
        QStringList paths = generate();
        QDir().mkpath(mvTrash);
        runTool(QStringLiteral("mv"), QStringList { QStringLiteral("--") } + paths + QStringList { mvTrash }, mv);
        Platform::FileManager::defaultManager().removeItemAtPath(mvTrash);

        paths = generate();
        runTool(QStringLiteral("rm"), QStringList { QStringLiteral("-rf"), QStringLiteral("--") } + paths, rm);

        paths = generate();
        note(removeThroughEngine(paths, false), toTrash);

        clean(trash);
        paths = generate();
        note(removeThroughEngine(paths, true), deleted);

        clean(trash);
        paths = generate(Names::Repeated);
        note(removeThroughEngine(paths, false), repeated);
    }
    clean(trash);

    const int items = Folders * (FilesPerFolder + 1);
    std::printf("%d top-level items (%d files in %d folders), log on, median of %d (wall, processor)\n", items,
        Folders * FilesPerFolder, Folders, Runs);
    const auto line = [](const char* name, const Figures& figures) {
        std::printf("%-24s %.3f s  %.3f s\n", name, figures.wallMedian(), figures.processorMedian());
    };
    line("mv into a Trash folder:", mv);
    line("rm -rf:", rm);
    line("to the Trash:", toTrash);
    line("permanently:", deleted);
    line("to the Trash, 5 names:", repeated);
    std::printf("completion (log written after): to the Trash %.3f s, permanently %.3f s\n",
        Figures::median(toTrash.completed), Figures::median(deleted.completed));
    std::printf("most progress calls in a run: %d, items delivered: %zu, left: %d\n", progressCalls, delivered, left);
    std::printf("progress at most once a second: %s\n", throttled ? "yes" : "NO");
    std::printf("removal/rm ratio: %.2f\n", deleted.wallMedian() / rm.wallMedian());
    std::printf("removal/mv ratio: %.2f\n", toTrash.wallMedian() / mv.wallMedian());
    return 0;
}
