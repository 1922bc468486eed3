// Building a file-item tree and measuring a folder, side by side with find
// and du over the same generated tree of 100,000 entries.
//
// Prints the figures, then "size/du ratio: <n>" and last
// "filetree/find ratio: <n>" (our time / their time, best of 3 runs each).
#include "Core/FileItem.h"
#include "Core/SimpleFileTree.h"
#include "Core/SimpleSizeCalculation.h"
#include "Core/SizeCalculationTask.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// With the loops of generateTree the groups give 95,876 entries: the root, and 25 times 3,835 (one
// folder, 20 sub-folders of 191, two packages of 5 and 4 hard links). The last folder and its
// files make up the other 4,124.
constexpr int TargetEntries = 100000;
constexpr int Runs = 3;

// Entries really created: a folder, file or hard link adds one only when its system call succeeds.
// The loops of generateTree stop on it.
int g_entries = 0;

// Creates one level only, so the parent must exist: generateTree works from the root downwards. A
// folder that is already there makes mkdir fail and is not counted.
void makeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0755) == 0)
        ++g_entries;
}

void makeFile(const std::string& path, size_t bytes)
{
    // At most 64 KiB go out per write, so bigger files loop: 70,000 bytes take 65,536 and then
    // 4,464.
    static const std::string filler(64 * 1024, 'b');
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    size_t left = bytes;
    while (left > 0) {
        const ssize_t written = ::write(fd, filler.data(), std::min(left, filler.size()));
        if (written <= 0)
            break;
        left -= size_t(written);
    }
    ::close(fd);
    ++g_entries;
}

// Small sizes of several kinds: empty, under a block, a few blocks, some
// larger ones.
size_t sizeFor(int index)
{
    static const size_t sizes[] = { 0, 17, 300, 1500, 4096, 5000, 9000, 20000, 70000 };
    // Steps of 7 reach all nine sizes, as 7 and 9 share no factor, and index / 13 shifts the cycle
    // now and then. Index 1 gives 7, so 20,000 bytes; index 13 gives 91 + 1 = 92, and 92 % 9 = 2,
    // so 300 bytes.
    return sizes[(index * 7 + index / 13) % (sizeof(sizes) / sizeof(sizes[0]))];
}

// 25 folders of 20 sub-folders; each sub-folder holds plain files, every
// tenth one a package with a little content, and a few hard links.
void generateTree(const std::string& root)
{
    makeFolder(root);
    // Runs on through all the folders, so the cycle of sizes does not start over in each one.
    int index = 0;
    for (int top = 0; top < 25 && g_entries < TargetEntries; ++top) {
        const std::string topPath = root + "/group" + std::to_string(top);
        makeFolder(topPath);
        for (int sub = 0; sub < 20 && g_entries < TargetEntries; ++sub) {
            const std::string folder = topPath + "/folder " + std::to_string(sub);
            makeFolder(folder);
            if (sub % 10 == 0) {
                const std::string package = folder + "/Tool" + std::to_string(sub) + ".app";
                makeFolder(package);
                makeFolder(package + "/Contents");
                makeFolder(package + "/Contents/MacOS");
                makeFile(package + "/Contents/Info.plist", 1200);
                makeFile(package + "/Contents/MacOS/Tool", 60000);
            }
            for (int file = 0; file < 190 && g_entries < TargetEntries; ++file, ++index)
                makeFile(folder + "/file-" + std::to_string(file) + ".dat", sizeFor(index));
            if (sub % 5 == 0 && g_entries < TargetEntries) {
                // The link needs file-3.dat, so it comes after the files. It adds a directory
                // entry but no new inode, and du counts the blocks of such a file once.
                if (::link((folder + "/file-3.dat").c_str(), (folder + "/hard-link.dat").c_str()) == 0)
                    ++g_entries;
            }
        }
    }
    // Fill up to the target in one more folder.
    const std::string rest = root + "/rest";
    makeFolder(rest);
    for (int file = 0; g_entries < TargetEntries; ++file, ++index)
        makeFile(rest + "/file-" + std::to_string(file), sizeFor(index));
}

double cpuSeconds(bool system)
{
    rusage usage {};
    // Covers all threads of this process since its start, but not find or du, which are child
    // processes. Callers take the difference of two readings.
    getrusage(RUSAGE_SELF, &usage);
    const timeval& time = system ? usage.ru_stime : usage.ru_utime;
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    // Without a buffer the output goes to the null device, so find never waits for this process to
    // empty a pipe.
    if (!output)
        process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    process.waitForFinished(-1);
    if (output)
        *output = process.readAllStandardOutput();
}

int64_t countNodes(const std::shared_ptr<FileItem>& item)
{
    // The item itself counts, so one with a null or empty child list gives 1, and the root's
    // result is the whole tree.
    int64_t count = 1;
    if (const FileItem::ChildList* children = item->childrenInNameOrder()) {
        for (const std::shared_ptr<FileItem>& child : *children)
            count += countNodes(child);
    }
    return count;
}

size_t heapInUse()
{
    // Bytes in use in malloc's heaps; blocks large enough to get an mmap of their own are not in
    // this field.
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString root = QStringLiteral("/private/tmp/bench/tree");
    // What an interrupted run left must go first: mkdir would fail on the existing folders and
    // they would be missing from the count.
    Platform::FileManager::defaultManager().removeItemAtPath(root);
    Platform::FileManager::defaultManager().createDirectoryAtPath(QStringLiteral("/private/tmp/bench"), true);
    const double generation = seconds([&] { generateTree(root.toStdString()); });
    std::printf("generated %d entries under %s in %.2f s\n", g_entries, qPrintable(root), generation);

    double findBest = 1e9, treeBest = 1e9, duBest = 1e9, walkBest = 1e9, simpleWalkBest = 1e9;
    int64_t nodes = 0;
    double bytesPerItem = 0;
    uint64_t walkedSize = 0, simpleSize = 0;
    double walkUser = 0, walkSystem = 0; // of the last run: where the time goes
    int64_t listed = 0;
    QByteArray duOutput;
    for (int run = 0; run < Runs; ++run) {
        findBest = std::min(findBest, seconds([&] {
            runTool(QStringLiteral("find"), { root, QStringLiteral("-printf"), QStringLiteral("%s") });
        }));
        const size_t before = heapInUse();
        std::shared_ptr<FileItem> tree;
        treeBest = std::min(treeBest, seconds([&] { tree = FileItem::createTreeForPath(root, -1); }));
        // Read while the tree is alive and before countNodes walks it, so only the build lies
        // between the two readings.
        const size_t after = heapInUse();
        nodes = countNodes(tree);
        bytesPerItem = double(after - before) / double(std::max<int64_t>(nodes, 1));
        // Released outside the timing, and before the size walks, so that they do not run beside a
        // full tree.
        tree.reset();

        duBest = std::min(duBest, seconds([&] {
            runTool(QStringLiteral("du"), { QStringLiteral("-s"), root }, &duOutput);
        }));
        walkBest = std::min(walkBest, seconds([&] {
            // Task and list are created and dropped inside the timed block, so their cost is part
            // of the figure.
            SizeCalculationTask task(Platform::DispatchQueue::global());
            const auto list = std::make_shared<SimpleFileTree>();
            walkedSize = task.fastFolderSizeOfItemWithPath(root, list);
            listed = list->countOfItems();
        }));
        const double user = cpuSeconds(false), system = cpuSeconds(true);
        simpleWalkBest = std::min(
            simpleWalkBest, seconds([&] { simpleSize = SimpleSizeCalculation::fastFolderSizeOfItemWithPath(root); }));
        walkUser = cpuSeconds(false) - user;
        walkSystem = cpuSeconds(true) - system;
    }

    std::printf("find -printf '%%s': %.3f s\n", findBest);
    std::printf("FileItem tree, depth -1: %.3f s, %lld items, %.0f bytes per item\n", treeBest,
        static_cast<long long>(nodes), bytesPerItem);
    std::printf("du -s: %.3f s (%s)\n", duBest, duOutput.trimmed().constData());
    std::printf("size walk with list: %.3f s, %llu bytes, %lld entries listed\n", walkBest,
        static_cast<unsigned long long>(walkedSize), static_cast<long long>(listed));
    std::printf("size walk without list: %.3f s, %llu bytes (last run: user %.3f s, system %.3f s)\n", simpleWalkBest,
        static_cast<unsigned long long>(simpleSize), walkUser, walkSystem);
    // Takes the walk that also fills a list, not the plain one. Below 1 means faster than du.
    std::printf("size/du ratio: %.2f\n", walkBest / duBest);
    std::printf("filetree/find ratio: %.2f\n", treeBest / findBest);
    Platform::FileManager::defaultManager().removeItemAtPath(QStringLiteral("/private/tmp/bench"));
    return 0;
}
