/*
 * Puts obstacles in the way of removals, such as read-only folders and locked files, and checks
 * what the retry by script or through Finder then does. Some tests run a UnifiedRemover to its end
 * and see the first failure together with the retry's result. Others start a script remover by
 * themselves, with a RemoverListener that stores its reports, and turn the run loop until the
 * finish is counted. The Trash, the removal mode, the log folder, the alert presenter and the
 * prompt's answer are shared, so tests set or clear what they depend on and put hooks back.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/UserDefaultsSettings.h"
#include "Core/VQLog.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/FinderRemoverItem.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/Removal/FinderRemoverPermanent.h"
#include "Model/Removal/FinderRemoverToTrash.h"
#include "Model/Removal/RootFileRemoveItem.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "NamedPipe.h"
#include "RemovalLogs.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/AdministratorPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <atomic>
#include <functional>
#include <utility>

#include <sys/stat.h>

namespace PrivilegedRetryTestFile {

using RemovalTest::caches;
using RemovalTest::existsWithoutFollowing;
using RemovalTest::runToCompletion;
using RemovalTest::TestFileItem;
using RemovalTest::writeFile;

namespace {

QString trash()
{
    return PathsGenerator::GetInstance().buildTrashDirectory();
}

// The setting is read once in a process: before the first removal.
void setRemoveMode(int mode)
{
    // The cases below use 0 for the route through Finder and 1 for the route through the shell.
    Platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Remove:RemoveMode"), qint64(mode));
}

// A file the user cannot remove: its folder is read-only.
QString fileInReadOnlyFolder(const QString& name)
{
    const QString folder = caches() + QLatin1Char('/') + name;
    writeFile(folder + QStringLiteral("/file.txt"), QByteArrayLiteral("kept bytes"));
    // Comes after the write, since the file could not be created in a read-only folder. Taking an
    // entry out needs the write right on its folder, not on the file, so this alone stops the
    // user.
    chmod(QFile::encodeName(folder).constData(), 0555);
    return folder + QStringLiteral("/file.txt");
}

// Looks at the entry itself, not at a link's target, and drops the file type bits. If lstat fails,
// the zeroed struct makes the result 0.
mode_t modeOf(const QString& path)
{
    struct stat st { };
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Records what a script remover reports, and keeps it alive.
class RemoverListener : public FinderRemoverListener {
public:
    void onUserWasnotAllowedExecuteRemover(
        const std::shared_ptr<FinderRemover>&, const std::optional<Platform::Error>&) override
    {
        ++notAllowed;
    }
    // Keeps the errors themselves, apart from the count of refused administrator prompts.
    void onUserNotGrantedControlToFinder(const std::shared_ptr<FinderRemover>&, const Platform::Error& error) override
    {
        finderErrors.push_back(error);
    }
    void onRemover(
        const std::shared_ptr<FinderRemover>&, const std::vector<std::shared_ptr<FinderRemoverItem>>& items) override
    {
        // Adds one list per report, so the outer size counts reports and an inner list may be
        // empty when nothing was removed.
        removed.push_back(items);
    }
    // The tests wait for this count, because the script runs on after start() has returned.
    void onRemoverFinished(const std::shared_ptr<FinderRemover>&) override { ++finished; }
    int notAllowed = 0;
    std::vector<Platform::Error> finderErrors;
    std::vector<std::vector<std::shared_ptr<FinderRemoverItem>>> removed;
    int finished = 0;
};

} // namespace

// Goes the whole way: the file remover fails on the read-only folder, then the retry removes the
// file, once to the Trash and once for good.
TEST(PrivilegedRetryTest, AFileInAReadOnlyFolderIsRemovedByTheRetryInBothModes)
{
    for (const bool permanently : { false, true }) {
        // The two rounds use different folders, as the first one stays behind read-only and a new
        // file could not be written into it.
        const QString path = fileInReadOnlyFolder(permanently ? QStringLiteral("deleted") : QStringLiteral("trashed"));
        const auto item = std::make_shared<TestFileItem>(path);
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
        auto progress = std::make_shared<RemovalTest::ProgressRecorder>();
        EXPECT_EQ(runToCompletion(remover, { item }, progress, 60), 1);
        // Failed first, then told of the success the retry brought.
        EXPECT_EQ(item->outcomes(), (std::vector<bool> { false, true })) << permanently;
        EXPECT_FALSE(existsWithoutFollowing(path)) << permanently;
        EXPECT_TRUE(remover->getNotRemovedInfo()->empty());
        // Summed over the progress calls: the item failed and then succeeded, yet it may be
        // delivered only once.
        size_t delivered = 0;
        for (const auto& call : progress->calls)
            delivered += call.items.size();
        EXPECT_EQ(delivered, 1u);
        // The retry must get past the read-only folder without leaving its rights changed.
        EXPECT_EQ(modeOf(QFileInfo(path).path()), 0555u) << "the folder stays as it was";
        EXPECT_EQ(QFile::exists(trash() + QStringLiteral("/file.txt")), !permanently);
        // Without this the file.txt of the first round would still lie in the Trash and fail the
        // second round, which expects none there.
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
}

namespace {

// An item whose removal is followed by more (a browser forgetting its
// extension), and that more fails.
class ItemWhoseFinishFails : public TestFileItem {
public:
    using TestFileItem::TestFileItem;
    // Called once the removal is found done; the error given here turns a removed item into a
    // failed one.
    std::optional<Platform::Error> finishRemovalFoundDone() override
    {
        ++finishes;
        return Platform::Error::posix(EBUSY, getUnifiedRemoveFileItemPath());
    }
    // Atomic, so it can be counted on one thread and read on another.
    std::atomic<int> finishes { 0 };
};

} // namespace

// The file is gone, but the item counts as removed only if its own finishing step succeeds as
// well.
TEST(PrivilegedRetryTest, AnItemTheRetryRemovedStaysNotRemovedWhenWhatFollowsFails)
{
    const QString path = fileInReadOnlyFolder(QStringLiteral("followed"));
    const auto item = std::make_shared<ItemWhoseFinishFails>(path);
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    EXPECT_EQ(runToCompletion(remover, { item }, nullptr, 60), 1);
    EXPECT_FALSE(existsWithoutFollowing(path)) << "the retry removed it";
    // The removal was tried twice, but the step that follows it runs once, after the try that
    // worked.
    EXPECT_EQ(item->finishes.load(), 1);
    EXPECT_EQ(item->outcomes(), std::vector<bool> { false }) << "never told of a success";
    const auto failures = remover->getNotRemovedInfo();
    // Checked before it is used, as the failures are reached through a pointer.
    ASSERT_TRUE(failures);
    ASSERT_EQ(failures->size(), 1u);
    ASSERT_TRUE(failures->front()->error());
    EXPECT_EQ(failures->front()->error()->code(), EBUSY) << "failed for what followed, not for the first failure";
}

// A refusal by rule has to hold through the retry, although the retry has the rights to remove the
// path.
TEST(PrivilegedRetryTest, WhatTheFileRemoverRefusesTheRetryLeavesToo)
{
    // Refused for what the path is, not for an obstacle: no administrator
    // script may remove it either.
    const QString library = PathsGenerator::GetInstance().buildUserLibraryDirectory();
    const QString agents = library + QStringLiteral("/LaunchAgents");
    const QString outside = QStringLiteral("/dev/shm/outside.txt");
    struct Case {
        const char* name;
        QString path;
        bool permanently;
        // What must still be there afterwards: a file inside the refused folder, or the refused
        // file itself.
        QString kept;
    };
    const std::vector<Case> cases = {
        { "a protected folder, permanently", agents, true, agents + QStringLiteral("/com.example.agent.plist") },
        { "a protected folder in a read-only folder, to the Trash", agents, false,
            agents + QStringLiteral("/com.example.agent.plist") },
        { "a file outside the Mac's folders, permanently", outside, true, outside },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied in each round, so a LaunchAgents found there below could only come from this
        // case.
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        // Written while the Library still has its normal rights.
        writeFile(agents + QStringLiteral("/com.example.agent.plist"));
        writeFile(outside);
        // The Library read-only: a move out of it needs the retry.
        chmod(QFile::encodeName(library).constData(), c.permanently ? 0755 : 0555);
        const auto item = std::make_shared<TestFileItem>(c.path);
        EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(c.permanently), { item }, nullptr, 60), 1);
        // Put back before the checks, so the Library is writable again for whatever follows.
        chmod(QFile::encodeName(library).constData(), 0755);
        // A single false: the retry brought no second outcome.
        EXPECT_EQ(item->outcomes(), std::vector<bool> { false });
        // A missing error reads as 0 and fails the comparison, so the item must carry the
        // refusal's own error.
        EXPECT_EQ(item->lastError() ? item->lastError()->code() : 0, EPERM);
        EXPECT_TRUE(existsWithoutFollowing(c.kept));
        EXPECT_FALSE(QFile::exists(trash() + QStringLiteral("/LaunchAgents")));
    }
}

// An item remembers the identity of what stood at its path when it was made. Three items are made,
// the disk is changed behind each of them, and both script removers must then leave what they
// find.
TEST(PrivilegedRetryTest, TheRetryActsOnlyOnTheEntryThatWasExamined)
{
    // Examined, then replaced by another file of the same name.
    const QString replaced = fileInReadOnlyFolder(QStringLiteral("replaced"));
    // Made while the first file is in place, so it stands for that file and not for the one
    // written next.
    const auto replacedItem = RootFileRemoveItem::initWithFileItem(std::make_shared<TestFileItem>(replaced),
        UnifiedRemoveErrorInfo::initWithItem(std::make_shared<TestFileItem>(replaced), std::nullopt));
    // The folder is opened just long enough to swap the file, then closed again so the obstacle is
    // the same as before.
    chmod(QFile::encodeName(QFileInfo(replaced).path()).constData(), 0755);
    QFile::remove(replaced);
    writeFile(replaced, QByteArrayLiteral("another file"));
    chmod(QFile::encodeName(QFileInfo(replaced).path()).constData(), 0555);

    // Examined, then its folder moved away and a link put in its place.
    const QString linked = fileInReadOnlyFolder(QStringLiteral("linked/inner"));
    const auto linkedItem = RootFileRemoveItem::initWithFileItem(std::make_shared<TestFileItem>(linked),
        UnifiedRemoveErrorInfo::initWithItem(std::make_shared<TestFileItem>(linked), std::nullopt));
    const QString outer = caches() + QStringLiteral("/linked");
    ASSERT_TRUE(QDir().rename(outer, caches() + QStringLiteral("/elsewhere")));
    // The path now leads to the very same file by way of a link, so a look at the file alone would
    // not notice the change.
    ASSERT_TRUE(QFile::link(caches() + QStringLiteral("/elsewhere"), outer));
    ASSERT_TRUE(QFile::exists(linked)) << "the old path reaches the same file through the link";

    // Examined while nothing was there (it had gone meanwhile), then a new
    // file made at the path.
    const QString arrived = fileInReadOnlyFolder(QStringLiteral("arrived"));
    const QString arrivedFolder = QFileInfo(arrived).path();
    chmod(QFile::encodeName(arrivedFolder).constData(), 0755);
    QFile::remove(arrived);
    // Nothing is at the path now, so the item is made without an identity, which the assertion
    // below confirms.
    const auto arrivedItem = RootFileRemoveItem::initWithFileItem(std::make_shared<TestFileItem>(arrived),
        UnifiedRemoveErrorInfo::initWithItem(std::make_shared<TestFileItem>(arrived), std::nullopt));
    ASSERT_FALSE(arrivedItem->identity());

    for (const bool permanently : { false, true }) {
        // The file is written anew in each round, so that both removers meet a file no item has
        // examined.
        chmod(QFile::encodeName(arrivedFolder).constData(), 0755);
        writeFile(arrived, QByteArrayLiteral("never examined"));
        chmod(QFile::encodeName(arrivedFolder).constData(), 0555);
        auto listener = std::make_shared<RemoverListener>();
        std::shared_ptr<FinderRemover> remover;
        if (permanently)
            remover = std::make_shared<FinderRemoverPermanent>(listener, nullptr);
        else
            remover = std::make_shared<FinderRemoverToTrash>(listener, nullptr);
        // The three changed items go in one batch; one report with an empty list shows that none
        // of them was taken.
        remover->addItems({ replacedItem, linkedItem, arrivedItem });
        ASSERT_TRUE(remover->start());
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->finished == 1; }, 60));
        ASSERT_EQ(listener->removed.size(), 1u);
        EXPECT_TRUE(listener->removed[0].empty()) << permanently;
        EXPECT_EQ(RemovalTest::TestFileItem(replaced).getUnifiedRemoveFileItemPath(), replaced);
        QFile file(replaced);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The content tells the second file from the first, which had other bytes under the same
        // name.
        EXPECT_EQ(file.readAll(), QByteArrayLiteral("another file"));
        // Looks at the file's real place, past the link, where it must have survived.
        EXPECT_TRUE(QFile::exists(caches() + QStringLiteral("/elsewhere/inner/file.txt")));
        EXPECT_TRUE(existsWithoutFollowing(arrived)) << permanently;
    }
}

// Both the file and its folder are locked, so the retry has to lift the folder's lock for the
// removal and set it again afterwards.
TEST(PrivilegedRetryTest, ThePermanentScriptPutsBackTheFolderLock)
{
    const QString folder = caches() + QStringLiteral("/locked");
    const QString path = folder + QStringLiteral("/file.txt");
    writeFile(path);
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(path, Platform::FileFlags::UserImmutable));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(folder, Platform::FileFlags::UserImmutable));
    const auto item = std::make_shared<TestFileItem>(path);
    EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(true), { item }, nullptr, 60), 1);
    // The first try fails on the locks and the retry then succeeds.
    EXPECT_EQ(item->outcomes(), (std::vector<bool> { false, true }));
    EXPECT_FALSE(existsWithoutFollowing(path));
    // Flags that cannot be read count as 0 and fail the check; the folder must carry exactly the
    // lock it had.
    EXPECT_EQ(Platform::FileFlags::flagsAtPath(folder).value_or(0), Platform::FileFlags::UserImmutable);
    // Unlocked at the end, since a locked folder could not be cleared away.
    Platform::FileFlags::setFlagsAtPath(folder, 0);
}

TEST(PrivilegedRetryTest, AFolderRetriedKeepsTheLockedFileInsideIt)
{
    // As on the Mac, the administrator's rm and mv leave an entry that
    // carries a lock, and the folders on its way; the folder is reported not
    // removed. To the Trash from /Library the move crosses to the home's
    // device: it copies, then removes what it may.
    struct Case {
        const char* name;
        bool permanently;
        QString folder;
    };
    const Case cases[] = {
        { "deleted at once", true, caches() + QStringLiteral("/com.example.kept") },
        { "moved to the Trash on another device", false,
            QStringLiteral("/Library/Application Support/com.example.kept") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        // The lock sits one level down, so the folder and "inner" have to stay as well, while
        // plain.txt and other.txt can go.
        const QString locked = c.folder + QStringLiteral("/inner/locked.txt");
        writeFile(c.folder + QStringLiteral("/plain.txt"));
        writeFile(c.folder + QStringLiteral("/inner/other.txt"));
        writeFile(locked, QByteArrayLiteral("locked bytes"));
        // Set last, because a locked file could no longer be written.
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, Platform::FileFlags::UserImmutable));
        // The permanent case goes through UnifiedRemover and shows the outcome told to the item.
        // The Trash case starts the script remover directly, so what is left on disk is the work
        // of the script alone.
        if (c.permanently) {
            const auto item = std::make_shared<TestFileItem>(c.folder);
            EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(true), { item }, nullptr, 60), 1);
            EXPECT_EQ(item->outcomes(), std::vector<bool> { false }) << "failed, and the retry did not change that";
        } else {
            auto listener = std::make_shared<RemoverListener>();
            const auto remover = std::make_shared<FinderRemoverToTrash>(listener, nullptr);
            remover->addItem(RootFileRemoveItem::initWithFileItem(std::make_shared<TestFileItem>(c.folder),
                UnifiedRemoveErrorInfo::initWithItem(std::make_shared<TestFileItem>(c.folder), std::nullopt)));
            ASSERT_TRUE(remover->start());
            ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->finished == 1; }, 60));
            ASSERT_EQ(listener->removed.size(), 1u);
            // The folder is not listed as removed even though part of its content went.
            EXPECT_TRUE(listener->removed[0].empty());
        }
        QFile file(locked);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the locked file stays at its place";
        EXPECT_EQ(file.readAll(), QByteArrayLiteral("locked bytes"));
        // The file keeps its lock too, not only its place and its bytes.
        EXPECT_EQ(Platform::FileFlags::flagsAtPath(locked).value_or(0), Platform::FileFlags::UserImmutable);
        EXPECT_FALSE(existsWithoutFollowing(c.folder + QStringLiteral("/plain.txt"))) << "the rest went";
        EXPECT_FALSE(existsWithoutFollowing(c.folder + QStringLiteral("/inner/other.txt")));
        // The lock has to go first, or the folder could not be deleted; the one under /Library
        // lies outside the caches folder and is cleared away here as well.
        Platform::FileFlags::setFlagsAtPath(locked, 0);
        Platform::FileManager::defaultManager().removeItemAtPath(c.folder);
    }
}

// A script remover takes items until it is started, runs once and refuses what comes later. Items
// of the same path are kept apart, and a file that was gone before the run is an error, not a
// removal.
TEST(PrivilegedRetryTest, AScriptRemoverServesOneBatch)
{
    const QString present = fileInReadOnlyFolder(QStringLiteral("present"));
    const QString vanished = caches() + QStringLiteral("/vanished");
    writeFile(vanished);
    const auto presentItem = FinderRemoverItem::initWithPath(present);
    // Made while the file still exists; it is deleted on the next line, so the batch holds an item
    // whose file has gone.
    const auto vanishedItem = FinderRemoverItem::initWithPath(vanished);
    QFile::remove(vanished);
    // A dangling link where a removed file was counts as not removed.
    const QString link = caches() + QStringLiteral("/dangling");
    ASSERT_TRUE(QFile::link(caches() + QStringLiteral("/nothing"), link));
    const auto linkItem = FinderRemoverItem::initWithPath(link);

    auto listener = std::make_shared<RemoverListener>();
    const auto remover = std::make_shared<FinderRemoverPermanent>(listener, nullptr);
    EXPECT_TRUE(remover->addItems({ presentItem, vanishedItem }));
    EXPECT_TRUE(remover->addItem(presentItem)) << "the same path twice";
    ASSERT_TRUE(remover->start());
    // A second start is refused; the finish count checked at the end shows that no second run took
    // place.
    EXPECT_FALSE(remover->start());
    EXPECT_FALSE(remover->addItem(linkItem));
    // The present item twice and the vanished one once make 3; the link came after the start and
    // is not among them.
    EXPECT_EQ(remover->sourceItems().size(), 3u);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->finished == 1; }, 60));
    ASSERT_EQ(listener->removed.size(), 1u);
    EXPECT_EQ(listener->removed[0].size(), 2u) << "both items of the path, none of the vanished one";
    EXPECT_EQ(listener->notAllowed, 0);
    EXPECT_FALSE(existsWithoutFollowing(present));
    // Only the vanished item is left over, as both items of the present path were reported
    // removed.
    ASSERT_EQ(remover->removeErrors().size(), 1u);
    EXPECT_EQ(remover->removeErrors()[0], vanishedItem);
    EXPECT_EQ(listener->finished, 1);

    // Nothing that can be described still runs a batch that removes nothing.
    auto empty = std::make_shared<RemoverListener>();
    const auto none = std::make_shared<FinderRemoverToTrash>(empty, nullptr);
    // Whether the item is accepted is not checked; what counts is that the batch still starts,
    // reports one empty list and finishes.
    none->addItem(FinderRemoverItem::initWithPath(QString()));
    ASSERT_TRUE(none->start());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return empty->finished == 1; }, 60));
    ASSERT_EQ(empty->removed.size(), 1u);
    EXPECT_TRUE(empty->removed[0].empty());
}

// With a window the remover asks before it turns to Finder, and a "no" ends the matter; without
// one it goes on unasked.
TEST(PrivilegedRetryTest, TheFinderRouteAsksAndCanBeRefused)
{
    setRemoveMode(0);
    // The sheet's answer decides; "Cancel" leaves every failure.
    int sheets = 0;
    // The presenter is kept outside the remover and refers to the local counter, so it is taken
    // away again at the end of the test.
    UnifiedRemover::setFinderAlertPresenter(
        [&](const QPointer<QObject>&, bool onlyApps, std::function<void(bool)> done) {
            ++sheets;
            EXPECT_FALSE(onlyApps);
            done(false);
        });
    // A plain QObject is enough, since the replaced presenter shows nothing.
    QObject window;
    const QString path = fileInReadOnlyFolder(QStringLiteral("finder"));
    auto item = std::make_shared<TestFileItem>(path);
    auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
    remover->setWindowForFinderAlert(&window);
    EXPECT_EQ(runToCompletion(remover, { item }, nullptr, 60), 1);
    EXPECT_EQ(sheets, 1);
    // One outcome only: after the cancelled sheet no retry took place.
    EXPECT_EQ(item->outcomes(), std::vector<bool> { false });
    EXPECT_TRUE(existsWithoutFollowing(path));
    EXPECT_EQ(remover->getNotRemovedInfo()->size(), 1u);

    // Without a window the batch starts as if confirmed: Finder unlocks a
    // locked file and moves it to the Trash.
    const QString locked = caches() + QStringLiteral("/locked.txt");
    writeFile(locked);
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, Platform::FileFlags::UserImmutable));
    remover = UnifiedRemover::initWithPermanentlyFlag(false);
    item = std::make_shared<TestFileItem>(locked);
    EXPECT_EQ(runToCompletion(remover, { item }, nullptr, 60), 1);
    // Still 1 from the first removal, so the second one asked nobody.
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(item->outcomes(), (std::vector<bool> { false, true }));
    EXPECT_FALSE(existsWithoutFollowing(locked));
    EXPECT_TRUE(QFile::exists(trash() + QStringLiteral("/locked.txt")));
    UnifiedRemover::setFinderAlertPresenter(nullptr);
}

TEST(PrivilegedRetryTest, TheFinderRouteFollowsEachFileToItsOwnPlaceInTheTrash)
{
    setRemoveMode(0);
    // Locked files of one name from several folders: the Trash numbers all
    // but the first that arrives, and each reference must find its own.
    const QStringList folders = { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") };
    std::vector<std::shared_ptr<FinderRemoverItem>> items;
    // Made while the files are at their first place; afterwards each must lead to where its file
    // went.
    std::vector<Platform::FileReference> references;
    for (const QString& folder : folders) {
        const QString path = caches() + QLatin1Char('/') + folder + QStringLiteral("/data.txt");
        // The content is the name of the source folder, so a file can be recognised in the Trash
        // under whatever name it got there.
        writeFile(path, folder.toUtf8());
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(path, Platform::FileFlags::UserImmutable));
        items.push_back(FinderRemoverItem::initWithPath(path));
        references.emplace_back(path);
    }
    auto listener = std::make_shared<RemoverListener>();
    const auto remover = std::make_shared<FinderRemoverToTrash>(listener, nullptr);
    remover->addItems(items);
    ASSERT_TRUE(remover->start());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->finished == 1; }, 60));
    ASSERT_EQ(listener->removed.size(), 1u);
    EXPECT_EQ(listener->removed[0].size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(folders[int(i)].toStdString());
        // Taken from the reference and not from a guessed name. For "third" the Trash may hold a
        // numbered data.txt, but reading it must give "third".
        const QString now = references[i].resolvedPath();
        EXPECT_TRUE(now.startsWith(trash() + QLatin1Char('/'))) << now.toStdString();
        QFile file(now);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), folders[int(i)].toUtf8());
    }
}

// Only the folder is handed to the remover, while the log is told of the folder and of two files
// inside it. Their new places therefore have to be worked out from where the folder went.
TEST(PrivilegedRetryTest, TheLogFollowsTheFilesInsideAFolderTheRetryMoved)
{
    // A folder the retry moves to the Trash takes the files inside it
    // along (files of another application here, as one application holds
    // no file inside a folder it holds): the log names each of them at its
    // place inside the folder's new one, whether the folder was renamed
    // into the Trash of its own volume or copied to the Trash of the home's.
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    // One application holds the folder and the other the files inside it, so all three entries can
    // be listed for removal together.
    const auto notes = RelatedFilesTest::TestApp::make(QStringLiteral("bi:com.example.notes"));
    const auto helper = RelatedFilesTest::TestApp::make(QStringLiteral("bi:com.example.notes.helper"));
    struct Case {
        const char* name;
        int removeMode;
        QString folder;
    };
    // Two routes times two volumes. The folders under /Applications have to be copied to the
    // home's Trash, the ones in the caches folder can be renamed.
    const std::vector<Case> cases = {
        { "through the shell, on the home's volume", 1, caches() + QStringLiteral("/com.example.shell") },
        { "through the shell, from another volume", 1, QStringLiteral("/Applications/Shell Notes.app") },
        { "through Finder, on the home's volume", 0, caches() + QStringLiteral("/com.example.finder") },
        { "through Finder, from another volume", 0, QStringLiteral("/Applications/Finder Notes.app") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        // Clears the logs of the round before, so the wait below ends on this round's log and the
        // paths read are its own.
        Platform::FileManager::defaultManager().removeItemAtPath(VQLog::shared().logFolderPath());
        setRemoveMode(c.removeMode);
        const QStringList inside = { c.folder + QStringLiteral("/Contents/Info.plist"),
            c.folder + QStringLiteral("/Contents/Resources/notes.icns") };
        // Writes each file's own path into it, so the copy in the Trash tells where it came from.
        for (const QString& path : inside)
            writeFile(path, path.toUtf8());
        // The folder comes first and the inner files follow; the logged paths are later compared
        // in this same order.
        UnifiedRemover::Items items;
        for (const QString& path : QStringList { c.folder } + inside) {
            const auto item = RelatedFilesTest::itemAt(path);
            (path == c.folder ? notes : helper)->list()->addDependencyItem(item, QStringLiteral("Caches"));
            items.push_back(item);
        }
        VQLog::shared().beginLogForRemoveItems(items);
        auto listener = std::make_shared<RemoverListener>();
        const auto remover = std::make_shared<FinderRemoverToTrash>(listener, nullptr);
        // The inner files are left out on purpose: they move only because their folder does.
        remover->addItems({ FinderRemoverItem::initWithPath(c.folder) });
        ASSERT_TRUE(remover->start());
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->finished == 1; }, 60));
        // Called only after the finish has been reported, when the moves are known.
        VQLog::shared().endLog();
        ASSERT_TRUE(Platform::RunLoop::runUntil([] { return !RemovalLogs::loggedPaths().isEmpty(); }, 10));

        EXPECT_EQ(RemovalLogs::loggedPaths(), (QStringList { c.folder } + inside)) << "each file once";
        QMap<QString, QString> moved;
        for (const auto& [original, inTrash] : RemovalLogs::movesToTrash())
            moved.insert(original, inTrash);
        // Checked first, because value() on a missing key would give an empty string and make the
        // next checks misleading.
        ASSERT_TRUE(moved.contains(c.folder));
        const QString folderInTrash = moved.value(c.folder);
        EXPECT_TRUE(folderInTrash.startsWith(trash() + QLatin1Char('/'))) << folderInTrash.toStdString();
        for (const QString& path : inside) {
            // Keeps what follows the folder's path, with its leading slash: for
            // .../com.example.shell/Contents/Info.plist that is /Contents/Info.plist, put behind
            // the folder's new place.
            const QString expected = folderInTrash + path.mid(c.folder.size());
            EXPECT_EQ(moved.value(path).toStdString(), expected.toStdString());
            QFile file(expected);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << expected.toStdString();
            EXPECT_EQ(file.readAll(), path.toUtf8());
        }
    }
}

// When the user has not allowed control of Finder, the remover announces the error once for the
// interface to show, and the item keeps its first failure.
TEST(PrivilegedRetryTest, ARefusedControlOfFinderIsShownAndTheFileStays)
{
    setRemoveMode(0);
    // Holds for the whole process, so it is unset at the end, or later tests through Finder would
    // be refused too.
    qputenv("BRISKO_OSASCRIPT_DENY", "Finder");
    std::vector<Platform::Error> shown;
    // Serves only as the observer's identity; its address is what the registration is removed by.
    const auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(observer,
        AppNotification::ShowGrantAccessToControlAppErrorNotificationName(),
        [&](const Platform::Notification& notification) {
            // The error travels as a variant under the key "error" and is unpacked to its own type
            // here.
            shown.push_back(notification.userInfo.value(QStringLiteral("error")).value<Platform::Error>());
        });
    const QString locked = caches() + QStringLiteral("/refused.txt");
    writeFile(locked);
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, Platform::FileFlags::UserImmutable));
    const auto item = std::make_shared<TestFileItem>(locked);
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
    EXPECT_EQ(runToCompletion(remover, { item }, nullptr, 60), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].code(), -1743);
    EXPECT_EQ(item->outcomes(), std::vector<bool> { false });
    EXPECT_TRUE(existsWithoutFollowing(locked));
    // The callback refers to the local list of errors, so it must be gone before the test returns.
    Platform::NotificationCenter::defaultCenter().removeObserver(observer.get());
    qunsetenv("BRISKO_OSASCRIPT_DENY");
}

// The shell route's script writes each moved path and where it went to a
// file of ours; whatever stands there is read only as a regular file: a
// named pipe held the removal for ever, and a link or a folder gives none.
TEST(PrivilegedRetryTest, TheMovesAreReadFromARegularFileOnly)
{
    const QString folder = caches() + QStringLiteral("/moves");
    const QString moves = folder + QStringLiteral("/moves");
    // Four strings, each closed by a zero byte, make two pairs of old and new path. Zero bytes let
    // a path hold spaces, as "b 2" does, and QByteArrayLiteral takes the length from the literal,
    // so the text is not cut at the first one.
    const QByteArray written
        = QByteArrayLiteral("/Applications/A.app\0/Users/u/.Trash/A.app\0/tmp/b\0/Users/u/.Trash/b 2\0");
    const struct {
        const char* what;
        // Puts the case's kind of entry at the path and tells whether that worked, so a failed
        // setup is not taken for a result.
        std::function<bool()> make;
        int count;
    } cases[] = {
        { "a file",
            [&] {
                writeFile(moves, written);
                return QFileInfo(moves).isFile();
            },
            2 },
        { "a named pipe", [&] { return NamedPipe::make(moves); }, 0 },
        { "a folder", [&] { return QDir().mkpath(moves); }, 0 },
        { "a link to a device", [&] { return QFile::link(QStringLiteral("/dev/zero"), moves); }, 0 },
        { "nothing", [] { return true; }, 0 },
    };
    for (const auto& c : cases) {
        // Succeeds also in the first round, when the folder is not there yet.
        ASSERT_TRUE(QDir(folder).removeRecursively()) << c.what;
        ASSERT_TRUE(QDir().mkpath(folder)) << c.what;
        ASSERT_TRUE(c.make()) << c.what;
        QList<std::pair<QString, QString>> read;
        // Opening a named pipe for reading waits for a writer, and /dev/zero never comes to an
        // end, so the read runs under a watch that fails if it does not come back.
        EXPECT_TRUE(NamedPipe::readsWithoutWaiting(moves, [&] { read = FinderRemoverToTrash::movesWritten(moves); }))
            << c.what;
        // Anything but a regular file gives an empty list, the same as when nothing was written.
        ASSERT_EQ(read.size(), c.count) << c.what;
        if (c.count == 2) {
            EXPECT_EQ(read[0],
                std::make_pair(QStringLiteral("/Applications/A.app"), QStringLiteral("/Users/u/.Trash/A.app")));
            EXPECT_EQ(read[1], std::make_pair(QStringLiteral("/tmp/b"), QStringLiteral("/Users/u/.Trash/b 2")));
        }
    }
}

// A retry whose administrator prompt is cancelled, or answered wrongly three
// times, leaves the file for that reason, and the review shows that reason
// for it, not the failure that led to the retry.
TEST(PrivilegedRetryTest, AFileTheRetryCouldNotTakeStaysForThePromptsOutcome)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    // Each case pairs an answer to the prompt with the reason the item must carry afterwards; one
    // runs to the Trash, the other for good.
    const struct {
        const char* what;
        std::function<void()> answer;
        bool permanently;
        QString reason;
    } cases[] = {
        { "cancelled", [] { AdministratorPrompt::cancel(); }, false,
            QStringLiteral("The administrator password was not given.") },
        { "refused", [] { AdministratorPrompt::answerWithWrongPassword(); }, true,
            QStringLiteral("The administrator password was refused three times.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the removal starts, because the prompt comes up while it runs.
        c.answer();
        const QString path = fileInReadOnlyFolder(QString::fromLatin1(c.what));
        const auto item = std::make_shared<TestFileItem>(path);
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(c.permanently);
        runToCompletion(remover, { item }, nullptr, 60);
        EXPECT_TRUE(existsWithoutFollowing(path));
        // The retry adds no outcome of its own; only the reason behind the failure changes.
        EXPECT_EQ(item->outcomes(), std::vector<bool> { false });
        const auto failures = remover->getNotRemovedInfo();
        // Tests the pointer before the size, so missing failures end the test instead of crashing
        // it.
        ASSERT_TRUE(failures && failures->size() == 1u);
        const std::optional<Platform::Error> error = failures->front()->error();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->localizedDescription(), c.reason);
        // Gives the folder its write right back, so it can be cleared away.
        chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0755);
    }
    // Puts back the accepting answer, which other tests need for a retry that succeeds.
    AdministratorPrompt::acceptWithPassword();
}

} // namespace PrivilegedRetryTestFile
