#include <gtest/gtest.h>

#include "Core/FileItem.h"
#include "Core/VQLog.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/IndependentFileGroups.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveItemInfoGenerator.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileManager.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <system_error>
#include <thread>

namespace SideBySideRemovalTestFile {

using namespace RemovalTest;

namespace {

std::shared_ptr<AppDependencyItem> foundItem(const QString& path)
{
    return AppDependencyItem::initWithDepItem(RelatedFilesTest::foundFile(path, 8));
}

// Runs the engine over the items; answers the items it reported removed,
// in the order of its reports.
UnifiedRemover::Items removedInOrder(const std::shared_ptr<UnifiedRemover>& remover, const UnifiedRemover::Items& items)
{
    remover->setMinimumProgressInterval(0);
    auto progress = std::make_shared<ProgressRecorder>();
    EXPECT_EQ(runToCompletion(remover, items, progress), 1);
    UnifiedRemover::Items reported;
    for (const auto& call : progress->calls)
        reported.insert(reported.end(), call.items.begin(), call.items.end());
    return reported;
}

struct GroupsCase {
    const char* what;
    // Paths below the case's folder; "+" before a name makes it a folder,
    // "->" a link to the folder after it, "!" an item of no file.
    QStringList items;
    std::vector<size_t> groups;
};

} // namespace

TEST(SideBySideRemovalTest, GroupsEndBeforeAnItemThatWouldMeetAnotherGroup)
{
    const GroupsCase cases[] = {
        { "files of two folders", { "a/1", "a/2", "b/1", "b/2" }, { 2, 2 } },
        { "a folder coming back later", { "a/1", "b/1", "a/2", "c/1" }, { 1, 1 } },
        { "a folder holding an earlier group's folder", { "a/1", "b/1", "+a" }, { 1, 1 } },
        { "an item inside an earlier item", { "+a", "x/1", "a/1" }, { 1, 1 } },
        { "a link to another group's folder", { "a/1", "b/1", "l->a/2" }, { 1, 1 } },
        { "an item that is no file", { "a/1", "b/1", "!", "c/1" }, { 1, 1 } },
        { "one folder only", { "a/1", "a/2", "a/3" }, {} },
    };
    int number = 0;
    for (const GroupsCase& test : cases) {
        SCOPED_TRACE(test.what);
        const QString base = caches() + QStringLiteral("/com.example.groups/%1").arg(++number);
        Platform::FileManager::defaultManager().removeItemAtPath(base);
        UnifiedRemover::Items items;
        for (const QString& spec : test.items) {
            if (spec == QLatin1String("!")) {
                items.push_back(std::make_shared<UnifiedRemoveItem>());
                continue;
            }
            QString path = base + QLatin1Char('/') + spec;
            if (spec.startsWith(QLatin1Char('+'))) {
                path = base + QLatin1Char('/') + spec.mid(1);
                QDir().mkpath(path);
            } else if (const qsizetype arrow = spec.indexOf(QLatin1String("->")); arrow > 0) {
                const QString link = base + QLatin1Char('/') + spec.left(arrow);
                const QString rest = spec.mid(arrow + 2);
                const QString target = base + QLatin1Char('/') + rest.section(QLatin1Char('/'), 0, 0);
                QDir().mkpath(target);
                ASSERT_TRUE(QFile::link(target, link));
                path = link + QLatin1Char('/') + rest.section(QLatin1Char('/'), 1);
                writeFile(path);
            } else {
                writeFile(path);
            }
            items.push_back(foundItem(path));
        }
        const IndependentFileGroups groups = IndependentFileGroups::from(items, 0, 256, 2);
        std::vector<size_t> sizes;
        for (const auto& group : groups.groups())
            sizes.push_back(group.count);
        EXPECT_EQ(sizes, test.groups);
    }
}

// Many folders' files deleted at once, on two threads, with refusals
// between them (none that the administrator's retry would take up): every
// item reports as one after another would, in list order, and each refusal
// is the one a single thread gives.
TEST(SideBySideRemovalTest, DeletedFilesReportInListOrderWithTheirRefusals)
{
    const QString base = caches() + QStringLiteral("/com.example.side-by-side");
    const QString decoy = home() + QStringLiteral("/Documents/Side decoy");
    Platform::FileManager::defaultManager().removeItemAtPath(base);
    Platform::FileManager::defaultManager().removeItemAtPath(decoy);
    constexpr int kFolders = 40;
    constexpr int kFiles = 3;
    std::vector<std::shared_ptr<AppDependencyItem>> files;
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int file = 0; file < kFiles; ++file) {
            const QString path = base + QStringLiteral("/folder %1/file %2").arg(folder).arg(file);
            writeFile(path, "mine");
            files.push_back(foundItem(path));
        }
    }
    for (int file = 0; file < kFiles; ++file)
        writeFile(decoy + QStringLiteral("/file %1").arg(file), "decoy");
    const auto at = [&](int folder, int file) { return files[size_t(folder * kFiles + file)]; };
    const auto pathOf = [](const std::shared_ptr<AppDependencyItem>& item) { return item->getPath(); };

    // Between the scan and the removal.
    const QString linked = base + QStringLiteral("/folder 5");
    ASSERT_TRUE(QDir().rename(linked, linked + QStringLiteral(" moved")));
    ASSERT_TRUE(QFile::link(decoy, linked));
    const QString swapped = pathOf(at(9, 1));
    writeFile(swapped + QStringLiteral(".new"), "new");
    ASSERT_EQ(::rename(QFile::encodeName(swapped + QStringLiteral(".new")).constData(),
                  QFile::encodeName(swapped).constData()),
        0);
    ASSERT_TRUE(QFile::remove(pathOf(at(17, 2))));
    std::map<const UnifiedRemoveItem*, int> refused;
    for (int file = 0; file < kFiles; ++file)
        refused[at(5, file).get()] = ELOOP;
    refused[at(9, 1).get()] = ESTALE;

    // A protected folder among them, and the folders after their files.
    const auto protectedItem = foundItem(home() + QStringLiteral("/Documents"));
    refused[protectedItem.get()] = EPERM;
    UnifiedRemover::Items items(files.begin(), files.begin() + 60);
    items.push_back(protectedItem);
    items.insert(items.end(), files.begin() + 60, files.end());
    for (int folder = 0; folder < kFolders; folder += 7)
        items.push_back(foundItem(base + QStringLiteral("/folder %1").arg(folder + 1)));

    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    const UnifiedRemover::Items reported = removedInOrder(remover, items);
    UnifiedRemover::Items expected;
    for (const auto& item : items) {
        if (!refused.count(item.get()))
            expected.push_back(item);
    }
    EXPECT_TRUE(reported == expected) << "the removed items, in list order";
    const auto failures = remover->getNotRemovedInfo();
    ASSERT_TRUE(failures);
    std::map<const UnifiedRemoveItem*, int> failed;
    for (const auto& info : *failures)
        failed[info->item().get()] = info->error() ? int(info->error()->code()) : 0;
    EXPECT_EQ(failed, refused);
    EXPECT_EQ(remover->getCountOfProcessedItems(), uint64_t(items.size()));

    for (int file = 0; file < kFiles; ++file) {
        QFile kept(decoy + QStringLiteral("/file %1").arg(file));
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "decoy") << "the file elsewhere stays";
    }
    EXPECT_TRUE(QFile::exists(swapped)) << "the file swapped in stays";
    EXPECT_TRUE(QDir(home() + QStringLiteral("/Documents")).exists());
    EXPECT_FALSE(QFile::exists(pathOf(at(0, 0))));
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("/folder 1")));
    Platform::FileManager::defaultManager().removeItemAtPath(base);
    Platform::FileManager::defaultManager().removeItemAtPath(decoy);
}

namespace {

// A found file that runs a hook just before its removal touches it, on the
// thread that removes it: the removal takes a bundle's statistics record
// first.
class HookedFoundFile : public DepFileItem, public UnifiedRemoveItemInfoGenerator {
public:
    HookedFoundFile(const QString& path, std::function<void()> hook)
        : DepFileItem(FileItem::createTreeForPath(path, 0), 8)
        , m_hook(std::move(hook))
    {
    }
    bool isBundleDepItem() const override { return true; }
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override
    {
        m_hook();
        return nullptr;
    }

private:
    std::function<void()> m_hook;
};

} // namespace

// A stop while one folder's files go side by side with another's: as one
// after another, only the files in flight go; no later file of either
// folder is started, and every item reports exactly what became of it.
TEST(SideBySideRemovalTest, AStopLetsOnlyTheFilesInFlightGo)
{
    const QString base = caches() + QStringLiteral("/com.example.side-by-side-stop");
    Platform::FileManager::defaultManager().removeItemAtPath(base);
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    remover->setMinimumProgressInterval(0);
    constexpr int kFiles = 40;
    constexpr int kStopAt = 2;
    UnifiedRemover::Items items;
    QStringList paths;
    // A short first folder, then two long ones.
    for (const auto& [folder, files] : { std::pair { 0, 1 }, std::pair { 1, kFiles }, std::pair { 2, kFiles } }) {
        for (int file = 0; file < files; ++file) {
            const QString path = base + QStringLiteral("/folder %1/file %2").arg(folder).arg(file);
            writeFile(path);
            paths << path;
            if (folder == 1 && file == kStopAt) {
                const std::weak_ptr<UnifiedRemover> engine = remover;
                items.push_back(AppDependencyItem::initWithDepItem(std::make_shared<HookedFoundFile>(path, [engine] {
                    if (const auto running = engine.lock())
                        running->stop();
                })));
            } else {
                items.push_back(foundItem(path));
            }
        }
    }
    ASSERT_FALSE(IndependentFileGroups::from(items, 0, 256, 2).isEmpty()) << "the folders go side by side";

    auto progress = std::make_shared<ProgressRecorder>();
    ASSERT_EQ(runToCompletion(remover, items, progress), 1);

    std::set<const UnifiedRemoveItem*> reported;
    for (const auto& call : progress->calls) {
        for (const auto& item : call.items)
            reported.insert(item.get());
    }
    const auto failures = remover->getNotRemovedInfo();
    ASSERT_TRUE(failures);
    EXPECT_TRUE(failures->empty());
    for (int at = 0; at < paths.size(); ++at) {
        SCOPED_TRACE(paths[at].toStdString());
        EXPECT_EQ(reported.count(items[size_t(at)].get()) != 0, !existsWithoutFollowing(paths[at]))
            << "reported removed exactly when gone";
    }
    // The stopping file of the second folder went; none after it.
    for (int file = 0; file < kFiles; ++file)
        EXPECT_EQ(existsWithoutFollowing(paths[1 + file]), file > kStopAt)
            << "file " << file << " of the second folder";
    // The other folder's files went in their order, whichever stayed.
    for (int file = 1; file < kFiles; ++file) {
        if (!existsWithoutFollowing(paths[1 + kFiles + file])) {
            EXPECT_FALSE(existsWithoutFollowing(paths[kFiles + file])) << "file " << file << " of the third folder";
        }
    }
    Platform::FileManager::defaultManager().removeItemAtPath(base);
}

namespace {

// Another program puts a file of its own at the path, in one step.
void replaceByAnotherProgram(const QString& path)
{
    writeFile(path + QStringLiteral(".new"), "new");
    ::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(), QFile::encodeName(path).constData());
}

// The error code of each file the removal did not remove, by its path.
std::map<QString, int> failedByPath(const std::shared_ptr<UnifiedRemover>& remover)
{
    const auto failures = remover->getNotRemovedInfo();
    if (!failures)
        return { { QStringLiteral("(no failures told)"), -1 } };
    std::map<QString, int> failed;
    for (const auto& info : *failures) {
        const auto file = std::dynamic_pointer_cast<AppDependencyItem>(info->item());
        failed[file ? file->getPath() : QString()] = info->error() ? int(info->error()->code()) : 0;
    }
    return failed;
}

} // namespace

// A file replaced by another of its name while earlier files of its
// folder go: one after another, the file is looked at afresh once the
// short run it began in is over, and refused; side by side too, however
// long the folder's files take.
TEST(SideBySideRemovalTest, AFileReplacedWhileItsFolderIsLongAtWorkIsRefused)
{
    const QString base = caches() + QStringLiteral("/com.example.side-by-side-replaced");
    Platform::FileManager::defaultManager().removeItemAtPath(base);
    constexpr int kFiles = 6;
    const QString folder = base + QStringLiteral("/folder 1");
    const QString replaced = folder + QStringLiteral("/file 3");
    UnifiedRemover::Items items;
    writeFile(base + QStringLiteral("/folder 0/file 0"));
    items.push_back(foundItem(base + QStringLiteral("/folder 0/file 0")));
    for (int file = 0; file < kFiles; ++file) {
        const QString path = folder + QStringLiteral("/file %1").arg(file);
        writeFile(path, "mine");
        if (file != 2) {
            items.push_back(foundItem(path));
            continue;
        }
        // Its removal is long (a large folder, a slow disk), and meanwhile
        // another program puts a file of its own at a later item's path.
        items.push_back(AppDependencyItem::initWithDepItem(std::make_shared<HookedFoundFile>(path, [replaced] {
            replaceByAnotherProgram(replaced);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        })));
    }
    ASSERT_FALSE(IndependentFileGroups::from(items, 0, 256, 2).isEmpty()) << "the folders go side by side";

    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    remover->setMinimumProgressInterval(0);
    ASSERT_EQ(runToCompletion(remover, items, std::make_shared<ProgressRecorder>()), 1);

    EXPECT_EQ(failedByPath(remover), (std::map<QString, int> { { replaced, ESTALE } }));
    QFile kept(replaced);
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "new") << "the other program's file stays";
    Platform::FileManager::defaultManager().removeItemAtPath(base);
}

// A file replaced by another of its name while the removal, one item
// after another, waits for the log's reference before it (the log still
// at work under load): the wait outlasts the short run in which its
// folder was listed, so the file is looked at afresh and refused, in
// both modes.
TEST(SideBySideRemovalTest, AFileReplacedWhileTheLogIsLongAtWorkIsRefused)
{
    for (const bool permanently : { false, true }) {
        SCOPED_TRACE(permanently ? "permanently" : "to the Trash");
        const QString base = caches() + QStringLiteral("/com.example.log-wait-replaced");
        Platform::FileManager::defaultManager().removeItemAtPath(base);
        // The folder is made anew where the round before examined it
        // moments ago: this thread would take the facts of the folder gone
        // for a moment (then every file is refused as no longer the one
        // examined).
        Platform::ExaminedPlace::forgetRecentFoldersForTesting();
        constexpr size_t kReplaced = 2;
        const QString earlier = base + QStringLiteral("/file %1").arg(kReplaced - 1);
        const QString replaced = base + QStringLiteral("/file %1").arg(kReplaced);
        UnifiedRemover::Items items;
        for (size_t file = 0; file <= kReplaced; ++file) {
            const QString path = base + QStringLiteral("/file %1").arg(file);
            writeFile(path, "mine");
            items.push_back(foundItem(path));
        }
        ASSERT_TRUE(IndependentFileGroups::from(items, 0, 256, 4).isEmpty()) << "the files go one after another";

        std::atomic<bool> waited { false };
        VQLogReferences::setBeforeReferenceForTesting([&](size_t index) {
            if (index != kReplaced)
                return;
            // Once the earlier files went (their folder is listed),
            // another program puts a file of its own in place, and the
            // log is long about the next reference.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (QFile::exists(earlier) && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            replaceByAnotherProgram(replaced);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            waited = true;
        });
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
        remover->setMinimumProgressInterval(0);
        const int completions = runToCompletion(remover, items, std::make_shared<ProgressRecorder>());
        VQLogReferences::setBeforeReferenceForTesting(nullptr);
        ASSERT_EQ(completions, 1);
        ASSERT_TRUE(waited.load()) << "the log took the files' references";

        EXPECT_EQ(failedByPath(remover), (std::map<QString, int> { { replaced, ESTALE } }));
        EXPECT_FALSE(QFile::exists(earlier));
        QFile kept(replaced);
        EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "new") << "the other program's file stays";
        Platform::FileManager::defaultManager().removeItemAtPath(base);
    }
}

// Many folders' files moved to the Trash while their next folders are
// opened ahead of them, with refusals among them and a folder moved
// before its own files come: every item reports as one after another
// would, in list order, each refusal is the one a single thread gives, the
// files of the folder moved are not looked for where it went, and the
// names taken in the Trash are numbered in list order.
TEST(SideBySideRemovalTest, MovedFilesGoAsOneAfterAnotherWithTheirFoldersOpenedAhead)
{
    const QString base = caches() + QStringLiteral("/com.example.folders-ahead");
    const QString decoy = home() + QStringLiteral("/Documents/Ahead decoy");
    Platform::FileManager::defaultManager().removeItemAtPath(base);
    Platform::FileManager::defaultManager().removeItemAtPath(decoy);
    Platform::FileManager::defaultManager().removeItemAtPath(trash());
    constexpr int kFolders = 40;
    constexpr int kFiles = 3;
    constexpr int kMovedFirst = 30;
    const auto pathOf
        = [&](int folder, int file) { return base + QStringLiteral("/folder %1/file %2.dat").arg(folder).arg(file); };
    // Each file holds its own path, so that its place in the Trash tells
    // which it was.
    std::vector<std::shared_ptr<AppDependencyItem>> files;
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int file = 0; file < kFiles; ++file) {
            writeFile(pathOf(folder, file), pathOf(folder, file).toUtf8());
            files.push_back(foundItem(pathOf(folder, file)));
        }
    }
    for (int file = 0; file < kFiles; ++file)
        writeFile(decoy + QStringLiteral("/file %1.dat").arg(file), "decoy");
    const QString movedFolder = base + QStringLiteral("/folder %1").arg(kMovedFirst);

    // Between the scan and the removal.
    const QString linked = base + QStringLiteral("/folder 5");
    ASSERT_TRUE(QDir().rename(linked, linked + QStringLiteral(" moved")));
    ASSERT_TRUE(QFile::link(decoy, linked));
    replaceByAnotherProgram(pathOf(9, 1));
    ASSERT_TRUE(QFile::remove(pathOf(17, 2)));
    std::map<QString, int> refused { { pathOf(9, 1), ESTALE } };
    for (int file = 0; file < kFiles; ++file)
        refused[pathOf(5, file)] = ELOOP;

    // A folder moved as a whole just before its own files come.
    UnifiedRemover::Items items(files.begin(), files.begin() + kMovedFirst * kFiles);
    items.push_back(foundItem(movedFolder));
    items.insert(items.end(), files.begin() + kMovedFirst * kFiles, files.end());
    ASSERT_FALSE(IndependentFileGroups::from(items, 0, 256, 2).isEmpty()) << "the folders are independent";

    const auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
    const UnifiedRemover::Items reported = removedInOrder(remover, items);
    UnifiedRemover::Items expected;
    for (const auto& item : items) {
        const auto file = std::dynamic_pointer_cast<AppDependencyItem>(item);
        if (!refused.count(file->getPath()))
            expected.push_back(item);
    }
    EXPECT_TRUE(reported == expected) << "the removed items, in list order";
    EXPECT_EQ(failedByPath(remover), refused);

    // Each name in the Trash numbered in the order its files were listed.
    std::map<int, int> taken;
    for (int folder = 0; folder < kFolders; ++folder) {
        for (int file = 0; file < kFiles; ++file) {
            if (refused.count(pathOf(folder, file)) || (folder == 17 && file == 2) || folder == kMovedFirst)
                continue;
            const int number = ++taken[file];
            const QString name = number == 1 ? QStringLiteral("file %1.dat").arg(file)
                                             : QStringLiteral("file %1 %2.dat").arg(file).arg(number);
            QFile moved(trash() + QLatin1Char('/') + name);
            EXPECT_TRUE(moved.open(QIODevice::ReadOnly) && moved.readAll() == pathOf(folder, file).toUtf8())
                << name.toStdString() << " holds " << pathOf(folder, file).toStdString();
        }
    }
    for (int file = 0; file < kFiles; ++file) {
        const QString inside = trash() + QStringLiteral("/folder %1/file %2.dat").arg(kMovedFirst).arg(file);
        EXPECT_TRUE(QFile::exists(inside)) << "the moved folder keeps " << inside.toStdString();
        const QString more = trash() + QStringLiteral("/file %1 %2.dat").arg(file).arg(taken[file] + 1);
        EXPECT_FALSE(QFile::exists(more)) << "nothing more was moved: " << more.toStdString();
    }
    QFile kept(pathOf(9, 1));
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly) && kept.readAll() == "new") << "the file swapped in stays";
    for (int file = 0; file < kFiles; ++file) {
        QFile other(decoy + QStringLiteral("/file %1.dat").arg(file));
        EXPECT_TRUE(other.open(QIODevice::ReadOnly) && other.readAll() == "decoy") << "the file elsewhere stays";
    }
    // The folders opened for the run, ahead or not, are all closed soon
    // after its end: a folder left open would keep its volume from being
    // ejected.
    const auto openBelowBase = [&] {
        int open = 0;
        std::error_code error;
        for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", error)) {
            const std::filesystem::path target = std::filesystem::read_symlink(fd.path(), error);
            // Folders only: the program swapped in keeps its own file open.
            open += !error && std::filesystem::is_directory(fd.path(), error)
                && QString::fromStdString(target.string()).startsWith(base + QLatin1Char('/'));
        }
        return open;
    };
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return openBelowBase() == 0; }, 10))
        << openBelowBase() << " folders still open";
    Platform::FileManager::defaultManager().removeItemAtPath(base);
    Platform::FileManager::defaultManager().removeItemAtPath(decoy);
    Platform::FileManager::defaultManager().removeItemAtPath(trash());
}

} // namespace SideBySideRemovalTestFile
