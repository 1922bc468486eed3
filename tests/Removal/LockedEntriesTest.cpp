// Locks and the removal: a lock outside the selection is never taken off,
// whatever stays keeps its lock, and a locked folder lets the retry take a
// file out of it and keeps its lock, also where Finder unlocked it.

#include "Core/FileItem.h"
#include "Core/NSErrorExtra.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/MultyStepRemoverData.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/Removal/UnlockedEntries.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/AdministratorPrompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>

namespace LockedEntriesTestFile {

using namespace RemovalTest;

namespace {

// The flag an ordinary user may set and clear, so the tests put it on with setFlagsAtPath. Where a
// case may hold both flags they go through setFlagsAsRoot instead.
constexpr uint32_t kLocked = Platform::FileFlags::UserImmutable;

// A path whose flags cannot be read answers 0, the same as an entry without a lock, so an expected
// 0 alone says nothing of whether the entry exists.
uint32_t flagsOf(const QString& path)
{
    return Platform::FileFlags::flagsAtPath(path).value_or(0);
}

// A file that does not open answers a text of its own, so a missing file fails a comparison
// visibly and is not taken for an empty one.
QString bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(unreadable)");
}

// The item comes from the shared generator, which keeps a cache; a test that writes new files at
// the same paths clears it first.
std::shared_ptr<AppDependencyItem> relatedFileAt(const QString& path)
{
    return AppDependencyItemGenerator::GetInstance().createWithDepItem(
        DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), 8));
}

// One try of the removal job over the items, with the unlock before them
// and the lock again after them; answers the paths of the related files
// that failed.
std::optional<QStringList> removeThroughTheTry(const MultyStepRemoverData::Items& items, bool permanently)
{
    // Lives on the stack for the whole run: the data holds only its address, and the wait below
    // happens inside this function.
    QObject window;
    auto data = MultyStepRemoverData::init();
    data->windowForFinderAlert = &window;
    data->unifiedRemoverUsePermanentRemoveForFiles = permanently;
    data->unifiedRemoverItems = items;
    const auto remover = MultyStepRemover::init();
    bool completed = false;
    remover->startUsing(data, [&completed] { completed = true; });
    // No answer covers both a run that did not complete within 60 seconds and one without a list
    // of failures. An empty list is different: the run ended and nothing failed. Callers therefore
    // check the optional before they read it.
    if (!Platform::RunLoop::runUntil([&] { return completed; }, 60.0) || !remover->notRemovedInfo())
        return std::nullopt;
    QStringList failed;
    // Each item listed here has to be an AppDependencyItem, as the cast is used unchecked. A
    // FolderSwap in the run reports success, which keeps it off this list.
    for (const auto& info : *remover->notRemovedInfo())
        failed << std::dynamic_pointer_cast<AppDependencyItem>(info->item())->getPath();
    return failed;
}

std::optional<QStringList> removeThroughTheTry(const QStringList& paths, bool permanently)
{
    // Keeps the order of the paths, since the items take their turns from this list.
    MultyStepRemoverData::Items items;
    for (const QString& path : paths)
        items.push_back(relatedFileAt(path));
    return removeThroughTheTry(items, permanently);
}

// An item of the try that, when its turn comes, renames a folder away and
// puts a link to a decoy at its place, as someone else could while the
// removal goes.
class FolderSwap : public UnifiedRemoveItem {
public:
    // The names are encoded up front, so the item's turn consists of the two system calls alone.
    FolderSwap(QString folder, QString aside, QString decoy)
        : m_folder(QFile::encodeName(folder))
        , m_aside(QFile::encodeName(aside))
        , m_decoy(QFile::encodeName(decoy))
    {
    }

    // Reports success whether or not the swap worked, so the run goes on to the next item; the
    // test reads the real result from swapped. The listener is handed shared_from_this(), so the
    // item has to be owned by a shared_ptr.
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override
    {
        // The rename comes first because symlink fails while the name is still taken. If it fails,
        // no link is made, and swapped turns true only when both calls worked.
        swapped = ::rename(m_folder.constData(), m_aside.constData()) == 0
            && ::symlink(m_decoy.constData(), m_folder.constData()) == 0;
        listener->onUnifiedItem(shared_from_this(), true, std::nullopt);
    }

    // Atomic, so the test may read it whichever thread the item had its turn on.
    std::atomic<bool> swapped { false };

private:
    const QByteArray m_folder;
    const QByteArray m_aside;
    const QByteArray m_decoy;
};

// Goes as root because a system flag does not yield to an ordinary user. Paths that are already
// gone do no harm, as the result is not looked at.
void clearFlags(const QStringList& paths)
{
    for (const QString& path : paths)
        setFlagsAsRoot(path, 0);
}

} // namespace

TEST(LockedEntriesTest, AFileWithOtherNamesKeepsItsLockUnderThemAndIsReportedNotRemoved)
{
    // The lock is the file's, under every name: taking it off one name to
    // remove that name would leave the others unlocked for good.
    const QString kept = QStringLiteral("/Users/Shared/keep/note.txt");
    writeFile(kept, QByteArrayLiteral("shared bytes"));
    const QString single = caches() + QStringLiteral("/com.example.single/locked.txt");
    // The flag for permanent removal matters only to the runs through the try; the direct run asks
    // for a permanent remover itself.
    struct Case {
        const char* name;
        bool permanently;
        bool throughTheTry;
    };
    const Case cases[] = {
        { "deleted, with the administrator's retry", true, false },
        { "deleted through the try", true, true },
        { "to the Trash through the try, with its unlock and lock again", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(kept, kLocked));
        const QString link = caches() + QStringLiteral("/com.example.linked/N/link.txt");
        QDir().mkpath(QFileInfo(link).path());
        ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(link).constData()), 0);
        // A locked file of one name goes as before.
        writeFile(single, QByteArrayLiteral("alone"));
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(single, kLocked));
        // Each pass writes new files at the paths of the pass before, so items the generator still
        // holds for the old ones are dropped.
        AppDependencyItemGenerator::GetInstance().clearCache();

        std::optional<Platform::Error> error;
        if (c.throughTheTry) {
            const auto failed = removeThroughTheTry({ link, single }, c.permanently);
            ASSERT_TRUE(failed);
            EXPECT_EQ(*failed, QStringList { link });
        } else {
            const auto item = std::make_shared<TestFileItem>(link);
            const auto alone = std::make_shared<TestFileItem>(single);
            // The answer is 1 here with one item kept and one removed, and also 1 in the tests
            // where a sole item stays or goes, so what happened to each item is read from its
            // outcomes.
            EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(true), { item, alone }, nullptr, 60), 1);
            EXPECT_EQ(item->outcomes(), std::vector<bool> { false }) << "not offered to the retry";
            // Two reports for one item: the first attempt fails on the lock, then the
            // administrator's retry removes the file. The linked file above has a single report,
            // as it never got that far.
            EXPECT_EQ(alone->outcomes(), (std::vector<bool> { false, true }));
            error = item->lastError();
            ASSERT_TRUE(error);
            EXPECT_TRUE(NSErrorExtra::isLockedFileHasOtherNamesError(*error));
            EXPECT_TRUE(error->localizedDescription().contains(QStringLiteral("“link.txt” is locked")))
                << error->localizedDescription().toStdString();
        }
        // Both names lead to the same file and so to the same flags: a lock taken off through
        // link.txt would show here at note.txt.
        EXPECT_EQ(flagsOf(kept), kLocked) << "the name outside the selection keeps its lock";
        EXPECT_EQ(bytesOf(kept), QStringLiteral("shared bytes"));
        EXPECT_TRUE(existsWithoutFollowing(link));
        EXPECT_EQ(flagsOf(link), kLocked);
        EXPECT_FALSE(existsWithoutFollowing(single));
        // The other name goes as a name: the lock is the file's.
        ::unlink(QFile::encodeName(link).constData());
        // The pass to the Trash leaves locked.txt there; the next use of the Trash has to start
        // without it.
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
    clearFlags({ kept });
}

TEST(LockedEntriesTest, WhatThePermanentRetryLeavesOfALockedFolderKeepsItsLock)
{
    // The administrator's rm stops at a locked file inside, as on the Mac:
    // the folder stays, reported not removed, and locked as it was.
    const QString folder = caches() + QStringLiteral("/R3");
    const QString inner = folder + QStringLiteral("/inner.locked");
    writeFile(inner, QByteArrayLiteral("kept"));
    writeFile(folder + QStringLiteral("/plain"));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(inner, kLocked));
    struct Case {
        const char* name;
        uint32_t flags;
    };
    // Both cases use the same folder. The plain file goes in the first and is not written again,
    // so the second starts with inner.locked alone.
    const Case cases[] = {
        { "uchg", Platform::FileFlags::UserImmutable },
        { "uchg and schg", Platform::FileFlags::Immutable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes after the files are written, since a locked folder takes no new entries.
        ASSERT_TRUE(setFlagsAsRoot(folder, c.flags));
        const auto item = std::make_shared<TestFileItem>(folder);
        EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(true), { item }, nullptr, 60), 1);
        // A retry that leaves the folder adds no second report, so the list is one false and not
        // two. That the retry did run shows in the plain file being gone, which the folder's lock
        // had held in place.
        EXPECT_EQ(item->outcomes(), std::vector<bool> { false });
        EXPECT_TRUE(existsWithoutFollowing(folder));
        EXPECT_EQ(flagsOf(folder), c.flags) << "the folder keeps its own lock";
        EXPECT_EQ(flagsOf(inner), kLocked);
        EXPECT_EQ(bytesOf(inner), QStringLiteral("kept"));
        EXPECT_FALSE(existsWithoutFollowing(folder + QStringLiteral("/plain")));
    }
    clearFlags({ folder, inner });
}

TEST(LockedEntriesTest, TheRetryToTheTrashTakesAFileOutOfALockedFolderThatKeepsItsLock)
{
    const struct {
        const char* name;
        QString folder;
        uint32_t flags;
    } cases[] = {
        { "on the home's volume", QStringLiteral("/Users/Shared/x"), kLocked },
        { "both flags, from another volume", QStringLiteral("/Library/Application Support/x"),
            Platform::FileFlags::Immutable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = c.folder + QStringLiteral("/f.txt");
        // Both files have to be there before the folder is locked. The second one is not selected
        // and shows that only the chosen file leaves.
        writeFile(file, QByteArrayLiteral("moved bytes"));
        writeFile(c.folder + QStringLiteral("/stays.txt"));
        ASSERT_TRUE(setFlagsAsRoot(c.folder, c.flags));
        const auto item = std::make_shared<TestFileItem>(file);
        EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(false), { item }, nullptr, 60), 1);
        // Taking a file out changes its folder, which the folder's lock forbids, so the first
        // attempt fails although the file itself is not locked. The retry has to lift that lock
        // for the move, and the check of the folder's flags below proves it was put back.
        EXPECT_EQ(item->outcomes(), (std::vector<bool> { false, true })) << "failed, then moved by the retry";
        EXPECT_FALSE(existsWithoutFollowing(file));
        EXPECT_EQ(bytesOf(trash() + QStringLiteral("/f.txt")), QStringLiteral("moved bytes"));
        EXPECT_EQ(flagsOf(c.folder), c.flags) << "the folder keeps its lock";
        EXPECT_TRUE(existsWithoutFollowing(c.folder + QStringLiteral("/stays.txt")));
        setFlagsAsRoot(c.folder, 0);
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
}

TEST(LockedEntriesTest, TheRetryThroughFinderGivesBackEveryLockFinderTookOff)
{
    // Finder unlocks the file and its folder as the user, moves the file to
    // the Trash or fails to, and locks nothing again.
    Platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Remove:RemoveMode"), qint64(0));
    // The file's flags are both the starting state and, for a file that stays, the state expected
    // at the end. With 0 only the folder's lock stands in the way.
    const struct {
        const char* name;
        uint32_t fileFlags;
        bool moved;
    } cases[] = {
        { "moved out of its locked folder", 0, true },
        { "kept by a flag Finder cannot take off", Platform::FileFlags::Immutable, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = caches() + QStringLiteral("/com.example.finder");
        const QString file = folder + QStringLiteral("/f.txt");
        writeFile(file, QByteArrayLiteral("moved bytes"));
        writeFile(folder + QStringLiteral("/stays.txt"));
        ASSERT_TRUE(setFlagsAsRoot(file, c.fileFlags));
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(folder, kLocked));
        const auto item = std::make_shared<TestFileItem>(file);
        EXPECT_EQ(runToCompletion(UnifiedRemover::initWithPermanentlyFlag(false), { item }, nullptr, 60), 1);
        // As with the permanent retry, an attempt that moves nothing adds no second report.
        const std::vector<bool> outcomes = c.moved ? std::vector<bool> { false, true } : std::vector<bool> { false };
        EXPECT_EQ(item->outcomes(), outcomes);
        EXPECT_EQ(existsWithoutFollowing(file), !c.moved);
        EXPECT_EQ(flagsOf(folder), kLocked) << "the folder keeps its lock";
        if (c.moved)
            EXPECT_EQ(bytesOf(trash() + QStringLiteral("/f.txt")), QStringLiteral("moved bytes"));
        else
            EXPECT_EQ(flagsOf(file), c.fileFlags) << "what stays keeps its lock";
        // The locks go first, as a locked folder or file would stop the removal on the next line.
        // In the case where the file was moved, its path is simply no longer there.
        clearFlags({ folder, file });
        Platform::FileManager::defaultManager().removeItemAtPath(folder);
        Platform::FileManager::defaultManager().removeItemAtPath(trash());
    }
}

TEST(LockedEntriesTest, ALockTakenOffGoesBackToItsEntryWhereverItWent)
{
    const QString root = QStringLiteral("/Users/Shared/unlocked");
    const QString folder = root + QStringLiteral("/folder");
    const QString aside = root + QStringLiteral("/aside");
    const QString decoy = root + QStringLiteral("/decoy");
    const QString kept = root + QStringLiteral("/kept.txt");
    const QString linked = caches() + QStringLiteral("/linked.txt");
    const QString alone = caches() + QStringLiteral("/alone.txt");
    const QString unlinked = caches() + QStringLiteral("/unlinked.txt");
    writeFile(folder + QStringLiteral("/f.txt"));
    writeFile(decoy + QStringLiteral("/f.txt"));
    writeFile(kept);
    writeFile(alone);
    // With this link and the next, one file has three names: kept.txt, linked.txt and
    // unlinked.txt.
    ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(linked).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(unlinked).constData()), 0);
    const QStringList locked { folder, folder + QStringLiteral("/f.txt"), kept, alone };
    for (const QString& path : locked)
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(path, kLocked));

    // Entries are noted while their locks are still on, because an entry without a lock is not
    // taken in, as decoy shows below.
    UnlockedEntries unlocked;
    for (const QString& path : locked)
        unlocked.note(path);
    unlocked.note(linked); // the same file as kept.txt
    unlocked.note(root + QStringLiteral("/missing"));
    unlocked.note(decoy); // not locked
    // Identity of the decoy's file, passed below with the path of the other f.txt, so that path
    // and identity disagree.
    Platform::FileReference::Identity other;
    ASSERT_TRUE(Platform::FileReference::identityAtPath(decoy + QStringLiteral("/f.txt"), &other));
    unlocked.note(folder + QStringLiteral("/f.txt"), other); // not the entry it was taken for
    // Eight calls, four entries: folder, its f.txt, kept.txt and alone.txt. The second name of a
    // noted file, the missing path, the unlocked decoy and the mismatched identity add nothing.
    EXPECT_EQ(unlocked.count(), 4u);

    // Unlocked as Finder would; then the folder is swapped for a link to a
    // decoy, the file of one name goes to the Trash, and one name of the
    // file of three goes there, one away.
    for (const QString& path : locked)
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(path, 0));
    // From here the noted path folder/f.txt leads through the link to decoy/f.txt. Giving locks
    // back by path alone would lock the decoy, while the real file now lies under aside.
    ASSERT_EQ(::rename(QFile::encodeName(folder).constData(), QFile::encodeName(aside).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(decoy).constData(), QFile::encodeName(folder).constData()), 0);
    QDir().mkpath(trash());
    ASSERT_EQ(::rename(QFile::encodeName(alone).constData(), QFile::encodeName(trash() + "/alone.txt").constData()), 0);
    ASSERT_EQ(
        ::rename(QFile::encodeName(linked).constData(), QFile::encodeName(trash() + "/linked.txt").constData()), 0);
    ASSERT_EQ(::unlink(QFile::encodeName(unlinked).constData()), 0);
    ASSERT_EQ(::unlink(QFile::encodeName(kept).constData()), 0);

    // Three of the four noted: the folder and its f.txt, both found under aside, and the file of
    // three names. The fourth, alone.txt, is left without a lock in the Trash.
    EXPECT_EQ(unlocked.giveBack(), 3);
    EXPECT_EQ(flagsOf(aside), kLocked) << "the folder, wherever it went";
    EXPECT_EQ(flagsOf(aside + QStringLiteral("/f.txt")), kLocked);
    EXPECT_EQ(flagsOf(decoy), 0u) << "nothing is locked through the link";
    EXPECT_EQ(flagsOf(decoy + QStringLiteral("/f.txt")), 0u);
    // By now this file too has a single name, in the Trash, just like alone.txt. What sets it
    // apart is that it had three when it was noted.
    EXPECT_EQ(flagsOf(trash() + QStringLiteral("/linked.txt")), kLocked) << "its lock is its other name's too";
    EXPECT_EQ(flagsOf(trash() + QStringLiteral("/alone.txt")), 0u) << "what went to the Trash keeps no lock";
    // Giving back empties the list, including the entry that got no lock.
    EXPECT_EQ(unlocked.count(), 0u);
    clearFlags({ aside, aside + QStringLiteral("/f.txt"), trash() + QStringLiteral("/linked.txt") });
}

TEST(LockedEntriesTest, AnItemUnlockedForTheTrashAndLeftBehindALinkGetsItsLockBack)
{
    // The lock again goes through no link: the item refused behind the link
    // gets its lock back where it is, and the decoy gains none.
    const QString folder = caches() + QStringLiteral("/com.example.swapped");
    const QString aside = caches() + QStringLiteral("/com.example.swapped (aside)");
    const QString decoy = QStringLiteral("/Users/Shared/decoy");
    const QString file = folder + QStringLiteral("/locked.txt");
    writeFile(file, QByteArrayLiteral("kept bytes"));
    writeFile(decoy + QStringLiteral("/locked.txt"), QByteArrayLiteral("decoy bytes"));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(file, kLocked));
    // Made with make_shared because the item hands out a shared pointer to itself when it reports.
    const auto swap = std::make_shared<FolderSwap>(folder, aside, decoy);

    // The swap stands first in the list: the unlock runs before all the items, then the folder is
    // exchanged, and only then comes the file's turn. Its path now leads through the link to the
    // decoy's locked.txt, so the item is refused and reported under the path it was selected by.
    const auto failed = removeThroughTheTry({ swap, relatedFileAt(file) }, false);
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, QStringList { file });
    // Without this check a swap that failed would go unnoticed here, since the item reports
    // success either way.
    ASSERT_TRUE(swap->swapped);
    EXPECT_EQ(flagsOf(aside + QStringLiteral("/locked.txt")), kLocked) << "locked again where it is";
    EXPECT_EQ(bytesOf(aside + QStringLiteral("/locked.txt")), QStringLiteral("kept bytes"));
    // The decoy has a file of the same name, so a lock set again by the old path would land on it
    // and show here.
    EXPECT_EQ(flagsOf(decoy + QStringLiteral("/locked.txt")), 0u) << "nothing is locked through the link";
    EXPECT_EQ(bytesOf(decoy + QStringLiteral("/locked.txt")), QStringLiteral("decoy bytes"));
    // Cleared under aside, where the file is now; its old path would reach the decoy.
    clearFlags({ aside + QStringLiteral("/locked.txt") });
}

} // namespace LockedEntriesTestFile
