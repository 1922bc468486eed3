/*
 * Exercises the immutable flags of files and folders, from their text form to their effect on
 * removing, moving and trashing. The tests lock real entries through the lock helper, run an
 * operation of FileManager or Trash, and check both the error code and that the entry is still in
 * place. The flags bind the platform's own functions; a plain rename() still moves a locked entry,
 * which one test makes use of. Paths under kRoot are fixed, so the tests count on starting without
 * leftovers, and a locked entry has to be unlocked before it can be removed through FileManager.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/Foundation/Trash.h"
#include "PlatformTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileFlagsTestFile {

using Platform::Error;
using Platform::FileFlags;
using Platform::FileManager;
using Platform::Trash;
using PlatformTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Users/Shared/flags");

FileManager& fm()
{
    return FileManager::defaultManager();
}

// Uses lstat, so a link counts as an entry itself, even when its target is gone.
bool exists(const QString& path)
{
    struct stat st { };
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Sets the whole set of flags rather than adding to it: passing 0 unlocks, and passing Immutable
// leaves both flags on. A failed assertion here ends only this helper, not the test that called
// it.
void lock(const QString& path, uint32_t flags = FileFlags::UserImmutable)
{
    Error error;
    ASSERT_TRUE(FileFlags::setFlagsAtPath(path, flags, &error)) << error.localizedDescription().toStdString();
}

// Runs the command as root of a nested user namespace, as the sandbox's
// administrator route does.
int runAsRoot(const QStringList& command)
{
    QProcess process;
    process.start(
        QStringLiteral("unshare"), QStringList { QStringLiteral("--map-root-user"), QStringLiteral("--") } + command);
    // Also false when unshare could not be started. A timeout, a failed start and a crash all come
    // back as -1, which no exit code of a finished command equals, so comparing with 0 is enough
    // for callers.
    if (!process.waitForFinished(20000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString trashDirectory()
{
    return Platform::SearchPaths::homeDirectoryForCurrentUser() + QStringLiteral("/.Trash");
}

} // namespace

TEST(FileFlags, AttributeTextNamesTheFlags)
{
    struct Case {
        uint32_t flags;
        QByteArray text;
    };
    const Case cases[] = {
        { 0, "" },
        { FileFlags::UserImmutable, "uchg" },
        { FileFlags::SystemImmutable, "schg" },
        { FileFlags::Immutable, "uchg,schg" },
    };
    // Each pair is checked in both directions. With both flags set, uchg is written before schg
    // whatever the bit order.
    for (const Case& c : cases) {
        EXPECT_EQ(FileFlags::encode(c.flags), c.text);
        EXPECT_EQ(FileFlags::decode(c.text), c.flags);
    }
    // Reading is more lenient than writing: the order is free and a space after the comma is
    // ignored.
    EXPECT_EQ(FileFlags::decode("schg, uchg"), FileFlags::Immutable);
    // An unknown name and the empty piece after the last comma are dropped without spoiling the
    // known flag between them.
    EXPECT_EQ(FileFlags::decode("hidden,uchg,"), FileFlags::UserImmutable);
    // Names are case-sensitive, so this counts as an unknown name and gives no flags.
    EXPECT_EQ(FileFlags::decode("UCHG"), 0u);
}

TEST(FileFlags, OwnerLocksAndUnlocksAndResourceValuesReportIt)
{
    ASSERT_TRUE(writeFile(kRoot + "/a.txt", "a"));
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/a.txt"), 0u);
    EXPECT_EQ(fm().resourceValues(kRoot + "/a.txt").isUserImmutable(), false);

    lock(kRoot + "/a.txt");
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/a.txt"), FileFlags::UserImmutable);
    // Taken once and kept, because the read without flags below is compared with it field by
    // field. Nothing may touch the file in between, or the attribute modification dates would
    // differ.
    const auto values = fm().resourceValues(kRoot + "/a.txt");
    EXPECT_EQ(values.isUserImmutable(), true);
    EXPECT_EQ(values.isSystemImmutable(), false);
    EXPECT_TRUE(FileFlags::isImmutableAtPath(kRoot + "/a.txt"));
    // Without the flags: the same entry, its flags unread.
    const auto withoutFlags = fm().resourceValuesWithoutFlags(kRoot + "/a.txt");
    EXPECT_FALSE(withoutFlags.flags.has_value());
    EXPECT_EQ(withoutFlags.inode, values.inode);
    EXPECT_EQ(withoutFlags.creationDate, values.creationDate);
    EXPECT_EQ(withoutFlags.attributeModificationDate, values.attributeModificationDate);

    // Zero replaces the set, which is how an owner unlocks.
    lock(kRoot + "/a.txt", 0);
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/a.txt"), 0u);
    EXPECT_FALSE(FileFlags::isImmutableAtPath(kRoot + "/a.txt"));

    Error error;
    EXPECT_FALSE(FileFlags::flagsAtPath(kRoot + "/missing", &error));
    EXPECT_EQ(error.code(), ENOENT);
    EXPECT_FALSE(fm().resourceValues(kRoot + "/missing").isUserImmutable());
    EXPECT_FALSE(fm().resourceValuesWithoutFlags(kRoot + "/missing", &error).exists);
    EXPECT_EQ(error.code(), ENOENT);
}

TEST(FileFlags, OwnerLocksAFileWithoutWritePermission)
{
    ASSERT_TRUE(writeFile(kRoot + "/readonly", "r"));
    // With 0444 even the owner may not open the file for writing, yet locking must work, and the
    // mode must read 0444 again afterwards.
    ASSERT_EQ(chmod(QFile::encodeName(kRoot + "/readonly").constData(), 0444), 0);
    lock(kRoot + "/readonly");
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/readonly"), FileFlags::UserImmutable);
    EXPECT_EQ(fm().resourceValues(kRoot + "/readonly").mode & 07777, 0444u);
}

TEST(FileFlags, ImmutableEntriesAreNeitherMovedRenamedNorDeleted)
{
    // What is locked, and the entry that is then moved and removed.
    struct Case {
        const char* name;
        QString locked;
        QString entry;
    };
    ASSERT_TRUE(writeFile(kRoot + "/file/f.txt", "f"));
    ASSERT_TRUE(writeFile(kRoot + "/inside/locked/f.txt", "f"));
    ASSERT_TRUE(writeFile(kRoot + "/folder/locked/f.txt", "f"));
    // The locked path and the path acted on differ only in the second case: a lock on a folder
    // also holds its direct entries in place, though the file itself carries no flag.
    const Case cases[] = {
        { "a locked file", kRoot + "/file/f.txt", kRoot + "/file/f.txt" },
        { "a file in a locked folder", kRoot + "/inside/locked", kRoot + "/inside/locked/f.txt" },
        { "a locked folder", kRoot + "/folder/locked", kRoot + "/folder/locked" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lock(c.locked);
        Error error;
        EXPECT_FALSE(fm().removeItemAtPath(c.entry, &error));
        EXPECT_EQ(error.code(), EPERM);
        EXPECT_FALSE(fm().moveItemAtPath(c.entry, kRoot + "/moved", &error));
        EXPECT_EQ(error.code(), EPERM);
        QString trashed;
        EXPECT_FALSE(Trash::trashItemAtPath(c.entry, &trashed, &error));
        EXPECT_EQ(error.code(), EPERM);
        // A refused trashing must leave the output path null, so that a caller cannot take it for
        // a new location.
        EXPECT_TRUE(trashed.isNull());
        EXPECT_TRUE(exists(c.entry));
        EXPECT_FALSE(exists(kRoot + "/moved"));

        // The same move succeeds once the flag is gone, which shows that the lock alone stood in
        // the way. Removing the moved entry frees the destination name for the next case.
        lock(c.locked, 0);
        EXPECT_TRUE(fm().moveItemAtPath(c.entry, kRoot + "/moved", &error));
        EXPECT_TRUE(fm().removeItemAtPath(kRoot + "/moved", &error));
    }
}

TEST(FileFlags, NothingIsMovedIntoAnImmutableFolder)
{
    ASSERT_TRUE(writeFile(kRoot + "/a.txt", "a"));
    ASSERT_TRUE(QDir().mkpath(kRoot + "/target"));
    lock(kRoot + "/target");
    Error error;
    // Here the source is unlocked and only the destination folder is locked; adding an entry
    // counts as a change to that folder.
    EXPECT_FALSE(fm().moveItemAtPath(kRoot + "/a.txt", kRoot + "/target/a.txt", &error));
    EXPECT_EQ(error.code(), EPERM);
    EXPECT_TRUE(exists(kRoot + "/a.txt"));

    ASSERT_TRUE(QDir().mkpath(trashDirectory()));
    lock(trashDirectory());
    QString trashed;
    EXPECT_FALSE(Trash::trashItemAtPath(kRoot + "/a.txt", &trashed, &error));
    EXPECT_EQ(error.code(), EPERM);
    EXPECT_TRUE(exists(kRoot + "/a.txt"));
    // The Trash lies in the home folder, outside kRoot, and is shared with the other tests. Left
    // locked, it would refuse whatever they try to trash.
    lock(trashDirectory(), 0);
}

TEST(FileFlags, ATreeWithALockedFileKeepsItAndFailsToGo)
{
    ASSERT_TRUE(writeFile(kRoot + "/tree/a/locked.txt", "l"));
    ASSERT_TRUE(writeFile(kRoot + "/tree/b.txt", "b"));
    lock(kRoot + "/tree/a/locked.txt");
    Error error;
    // The lock sits two levels down, so the refusal has to travel up from the nested entry to the
    // result for the whole tree. Whether b.txt survives is not checked.
    EXPECT_FALSE(fm().removeItemAtPath(kRoot + "/tree", &error));
    EXPECT_EQ(error.code(), EPERM);
    EXPECT_TRUE(exists(kRoot + "/tree/a/locked.txt"));

    // The whole tree may still be renamed on its device: only its own entry
    // and its folder count, as on the Mac.
    QString trashed;
    EXPECT_TRUE(Trash::trashItemAtPath(kRoot + "/tree", &trashed, &error))
        << error.localizedDescription().toStdString() << " "
        << error.userInfo().value(Error::FilePathKey).toString().toStdString();
    // The new location is read from the output path, not built from the old name.
    EXPECT_TRUE(exists(trashed + "/a/locked.txt"));
}

TEST(FileFlags, ALockedEntryWhoseNameIsNotUtf8KeepsItsTree)
{
    // The entry is locked under a plain name, then given a name whose bytes
    // are not UTF-8 (the attribute goes with it); the tree holding it is
    // removed.
    const QString tree = kRoot + "/raw-tree";
    const QString plain = tree + "/a/locked";
    // A lone 0xE9 byte opens a longer UTF-8 sequence that never follows. A QString could not be
    // relied on to carry it back unchanged, so from here the entry is handled as raw bytes with
    // system calls.
    const QByteArray raw = QFile::encodeName(plain) + "\xe9";
    for (const bool folder : { false, true }) {
        SCOPED_TRACE(folder ? "a locked folder" : "a locked file");
        ASSERT_TRUE(writeFile(folder ? plain + "/f.txt" : plain, "l"));
        ASSERT_TRUE(writeFile(tree + "/b.txt", "b"));
        lock(plain);
        // The system call is not held back by the flag, so a locked entry can be given its odd
        // name.
        ASSERT_EQ(::rename(QFile::encodeName(plain).constData(), raw.constData()), 0);

        Error error;
        EXPECT_FALSE(fm().removeItemAtPath(tree, &error));
        EXPECT_EQ(error.code(), EPERM);
        // access() takes the bytes as they are; the exists helper would need a QString.
        EXPECT_EQ(access(raw.constData(), F_OK), 0) << "the locked entry stays";
        if (folder) {
            EXPECT_EQ(access((raw + "/f.txt").constData(), F_OK), 0) << "so does what it holds";
        }

        // The plain name has to return first, because lock takes a QString. Unlocking and removing
        // the tree then clears the way for the second round, where the same path is a folder
        // instead of a file.
        ASSERT_EQ(::rename(raw.constData(), QFile::encodeName(plain).constData()), 0);
        lock(plain, 0);
        EXPECT_TRUE(fm().removeItemAtPath(tree, &error));
    }
}

TEST(FileFlags, ATreeWithALockedEntryIsNotCopiedToAnotherDevicesTrash)
{
    const QString app = QStringLiteral("/Applications/Locked.app");
    ASSERT_TRUE(writeFile(app + "/Contents/Info.plist", "<plist/>"));
    ASSERT_TRUE(writeFile(app + "/Contents/MacOS/Locked", "x"));
    // The lock is on a folder inside the bundle, not on the bundle. A rename within one device
    // would pass, as for the tree above, but here trashing would mean copying and then deleting
    // the original, which the lock forbids.
    lock(app + "/Contents/MacOS");
    Error error;
    QString trashed;
    EXPECT_FALSE(Trash::trashItemAtPath(app, &trashed, &error));
    EXPECT_EQ(error.code(), EPERM);
    EXPECT_TRUE(exists(app + "/Contents/MacOS/Locked"));
    // The refusal must also leave no partial copy in the Trash.
    EXPECT_FALSE(exists(trashDirectory() + "/Locked.app"));
}

TEST(FileFlags, ADescriptorLocksItsEntryWhereverItWentAndNeverALink)
{
    // A file without read or write permission, renamed once opened, and a
    // link put at its old name.
    ASSERT_TRUE(writeFile(kRoot + "/opened", "o"));
    ASSERT_TRUE(writeFile(kRoot + "/other", "t"));
    ASSERT_EQ(chmod(QFile::encodeName(kRoot + "/opened").constData(), 0), 0);
    // O_PATH needs no permission on the file itself, so this works with mode 0. The descriptor
    // stays bound to the entry and not to its name, which is what the rename below puts to the
    // test.
    const int fd = open(QFile::encodeName(kRoot + "/opened").constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(
        rename(QFile::encodeName(kRoot + "/opened").constData(), QFile::encodeName(kRoot + "/moved").constData()), 0);
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(kRoot + "/opened", kRoot + "/other"));
    Error error;
    EXPECT_TRUE(FileFlags::setFlagsOfOpenEntry(fd, FileFlags::UserImmutable, &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(FileFlags::flagsOfOpenEntry(fd), FileFlags::UserImmutable) << "read without read permission";
    // Going back through the old name would follow the new link and lock this file instead.
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/other"), 0u);
    EXPECT_EQ(fm().resourceValues(kRoot + "/moved").mode & 07777, 0u) << "the permission lent is taken back";
    // Gives the owner read permission again before the flags are read by path, so both ways of
    // reading are compared.
    ASSERT_EQ(chmod(QFile::encodeName(kRoot + "/moved").constData(), 0600), 0);
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/moved"), FileFlags::UserImmutable);
    EXPECT_TRUE(FileFlags::setFlagsOfOpenEntry(fd, 0, &error));
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/moved"), 0u);
    close(fd);

    // O_PATH together with O_NOFOLLOW opens the link itself rather than failing, so the refusal
    // has to come from setFlagsOfOpenEntry.
    const int link = open(QFile::encodeName(kRoot + "/opened").constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    ASSERT_GE(link, 0);
    EXPECT_FALSE(FileFlags::setFlagsOfOpenEntry(link, FileFlags::UserImmutable, &error));
    EXPECT_EQ(error.code(), ENOTSUP);
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/other"), 0u);
    close(link);
}

TEST(FileFlags, ALinkCarriesNoFlagsAndItsTargetIsLeftAlone)
{
    ASSERT_TRUE(writeFile(kRoot + "/target.txt", "t"));
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(kRoot + "/link", kRoot + "/target.txt"));
    Error error;
    EXPECT_FALSE(FileFlags::setFlagsAtPath(kRoot + "/link", FileFlags::UserImmutable, &error));
    EXPECT_EQ(error.code(), ENOTSUP);
    // Clearing is accepted, since a link has no flags to begin with; only setting one is refused.
    EXPECT_TRUE(FileFlags::setFlagsAtPath(kRoot + "/link", 0, &error));
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/link"), 0u);
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/target.txt"), 0u);

    // A locked target does not lock the link, which goes as a link does.
    lock(kRoot + "/target.txt");
    EXPECT_EQ(FileFlags::flagsAtPath(kRoot + "/link"), 0u);
    EXPECT_TRUE(fm().removeItemAtPath(kRoot + "/link", &error));
    EXPECT_TRUE(exists(kRoot + "/target.txt"));
}

TEST(FileFlags, SystemImmutableChangesOnlyAsRoot)
{
    ASSERT_TRUE(writeFile(kRoot + "/system.txt", "s"));
    const QString path = kRoot + "/system.txt";
    // As root the attempt would be allowed, so the refusal is checked only for an ordinary user.
    if (geteuid() != 0) {
        Error error;
        EXPECT_FALSE(FileFlags::setFlagsAtPath(path, FileFlags::SystemImmutable, &error));
        EXPECT_EQ(error.code(), EPERM);
        EXPECT_EQ(FileFlags::flagsAtPath(path), 0u);
    }
    // The chflags command must be found on the search path, and the system must allow user
    // namespaces to an ordinary user.
    ASSERT_EQ(runAsRoot({ QStringLiteral("chflags"), QStringLiteral("schg"), path }), 0);
    EXPECT_EQ(FileFlags::flagsAtPath(path), FileFlags::SystemImmutable);
    EXPECT_EQ(fm().resourceValues(path).isSystemImmutable(), true);
    Error error;
    EXPECT_FALSE(fm().removeItemAtPath(path, &error));
    EXPECT_EQ(error.code(), EPERM);

    if (geteuid() != 0) {
        // The owner may add uchg and keep schg, but not clear schg.
        lock(path, FileFlags::Immutable);
        // The set given replaces the old one, so naming only uchg asks for schg to be cleared. The
        // call is refused as a whole and both flags stay.
        EXPECT_FALSE(FileFlags::setFlagsAtPath(path, FileFlags::UserImmutable, &error));
        EXPECT_EQ(error.code(), EPERM);
        EXPECT_EQ(FileFlags::flagsAtPath(path), FileFlags::Immutable);
    }
    // Both are cleared in one go, because uchg is set only if the branch above ran.
    ASSERT_EQ(runAsRoot({ QStringLiteral("chflags"), QStringLiteral("noschg,nouchg"), path }), 0);
    EXPECT_EQ(FileFlags::flagsAtPath(path), 0u);
    EXPECT_TRUE(fm().removeItemAtPath(path, &error));
}

} // namespace FileFlagsTestFile
