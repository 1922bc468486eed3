// Removing the related files of a generated application through the
// unified remover, with the removal log on, side by side with mv and rm -rf
// of the same top-level items in one process each.
//
// The application has 10,000 files in 2,000 folders: 12,000 top-level items
// (each file, then each folder). Prints the figures, then
// "removal/rm ratio: <n>" and last "removal/mv ratio: <n>" (our time / their
// time, best of 3 runs each). `bench/run removal FOLDERS RUNS` takes other
// counts, for a profiler.
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/VQLog.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/Removal/UnifiedRemoverProgressListener.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "tests/Model/RelatedFilesTestDoubles.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

int Folders = 2000;
constexpr int FilesPerFolder = 5;
int Runs = 3;

using Clock = std::chrono::steady_clock;

// Per thread: user and system ticks.
QMap<QString, QPair<long, long>> threadTimes()
{
    QMap<QString, QPair<long, long>> times;
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        times[tid] = { fields.value(11).toLong(), fields.value(12).toLong() };
    }
    return times;
}

double processorTime()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QString root()
{
    return PathsGenerator::GetInstance().buildUserApplicationSupportDirectory() + QStringLiteral("/Generated App");
}

// The top-level items: every file, then every folder.
QStringList generate()
{
    QStringList files;
    QStringList folders;
    for (int f = 0; f < Folders; ++f) {
        const QString folder = root() + QStringLiteral("/folder %1").arg(f);
        QDir().mkpath(folder);
        folders.append(folder);
        for (int i = 0; i < FilesPerFolder; ++i) {
            const QString path = folder + QStringLiteral("/file %1.dat").arg(i);
            const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                (void)::write(fd, "some bytes of data", 18);
                ::close(fd);
            }
            files.append(path);
        }
    }
    return files + folders;
}

void clean(const QString& trash)
{
    Platform::FileManager::defaultManager().removeItemAtPath(root());
    Platform::FileManager::defaultManager().removeItemAtPath(trash);
}

bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(-1) && tool.exitCode() == 0;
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
    const QDir logs(VQLog::shared().logFolderPath());
    const auto logsBefore = logs.entryList(QDir::Files).size();
    auto listener = std::make_shared<CountingListener>();
    bool done = false;
    const auto start = Clock::now();
    double tDone = 0;
    UnifiedRemover::initWithPermanentlyFlag(permanently)->removeItems(items, listener, [&] { done = true; tDone = since(start); });
    const double tBegun = since(start);
    const double cpu0 = processorTime();
    const auto threads0 = threadTimes();
    Platform::RunLoop::runUntil([&] { return done && logs.entryList(QDir::Files).size() > logsBefore; }, 600);
    if (qEnvironmentVariableIsSet("BENCH_PHASES"))
    {
        std::fprintf(stderr, "begun %.3f done %.3f logged %.3f cpu %.3f\n", tBegun, tDone, since(start), processorTime() - cpu0);
        const auto threads1 = threadTimes();
        for (auto it = threads1.begin(); it != threads1.end(); ++it)
            std::fprintf(stderr, "  thread %s user %ld sys %ld\n", qPrintable(it.key()), it->first - threads0.value(it.key()).first, it->second - threads0.value(it.key()).second);
    }
    RunResult result { since(start), listener->calls, listener->delivered, 0 };
    for (const QString& path : paths)
        result.left += QFileInfo::exists(path) ? 1 : 0;
    AppDependencyItemGenerator::GetInstance().clearCache();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariable("BRISKO_MACBOX") != QLatin1String("1")) {
        std::fprintf(stderr, "removal: run me inside the sandbox (bench/run removal)\n");
        return 64;
    }
    if (argc > 1)
        Folders = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        Runs = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    Platform::Bundle::setMainBundlePathForTesting(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../Brisko.app"));
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    const QString mvTrash = PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/.Trash-mv");

    double mvBest = 1e9, rmBest = 1e9, trashBest = 1e9, deleteBest = 1e9;
    RunResult trashRun, deleteRun;
    for (int run = 0; run < Runs; ++run) {
        clean(trash);
        QStringList paths = generate();
        QDir().mkpath(mvTrash);
        auto start = Clock::now();
        runTool(QStringLiteral("mv"), QStringList { QStringLiteral("--") } + paths + QStringList { mvTrash });
        mvBest = std::min(mvBest, since(start));
        Platform::FileManager::defaultManager().removeItemAtPath(mvTrash);

        paths = generate();
        start = Clock::now();
        runTool(QStringLiteral("rm"), QStringList { QStringLiteral("-rf"), QStringLiteral("--") } + paths);
        rmBest = std::min(rmBest, since(start));

        paths = generate();
        const RunResult toTrash = removeThroughEngine(paths, false);
        if (toTrash.seconds < trashBest)
            trashRun = toTrash;
        trashBest = std::min(trashBest, toTrash.seconds);

        clean(trash);
        paths = generate();
        const RunResult deleted = removeThroughEngine(paths, true);
        if (deleted.seconds < deleteBest)
            deleteRun = deleted;
        deleteBest = std::min(deleteBest, deleted.seconds);
    }
    clean(trash);

    const int items = Folders * (FilesPerFolder + 1);
    std::printf("%d top-level items (%d files in %d folders), log on, best of %d\n", items, Folders * FilesPerFolder,
        Folders, Runs);
    std::printf("mv into a Trash folder: %.3f s\n", mvBest);
    std::printf("rm -rf:                 %.3f s\n", rmBest);
    std::printf("to the Trash:           %.3f s (%d progress calls, %zu items delivered, %d left)\n", trashBest,
        trashRun.progressCalls, trashRun.delivered, trashRun.left);
    std::printf("permanently:            %.3f s (%d progress calls, %zu items delivered, %d left)\n", deleteBest,
        deleteRun.progressCalls, deleteRun.delivered, deleteRun.left);
    const bool throttled
        = trashRun.progressCalls <= int(trashBest) + 2 && deleteRun.progressCalls <= int(deleteBest) + 2;
    std::printf("progress at most once a second: %s\n", throttled ? "yes" : "NO");
    std::printf("removal/rm ratio: %.2f\n", deleteBest / rmBest);
    std::printf("removal/mv ratio: %.2f\n", trashBest / mvBest);
    return 0;
}
