/*
 * Builds real files, folders, permission modes, lock flags and links on a set of mounted volumes,
 * then checks how FinderRemoverItem judges them. For an entry it compares the exact set of
 * obstacles found, the single group chosen from them, and whether a failed removal may be retried
 * by deleting. The helpers prepare the disk, and an item is built after its entry is ready. The
 * cases of a test share one disk, so what one leaves behind, such as a lock, is still there for
 * the next. The first test checks the volumes that the others depend on.
 */
#include <gtest/gtest.h>

#include "Model/Removal/FinderRemoverItem.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/Volumes.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace ClassificationTestFile {

using namespace RemovalTest;
using Group = FinderRemoverItem::GroupType;
using E = RemoveErrorType;

namespace {

// typesOf sees no type that is absent from this list. A new obstacle has to be added here too, or
// the exact comparisons in the matrix would pass without noticing it.
const std::initializer_list<E> kAllTypes = { E::ParentFolderHasReadOnlyAccess, E::ParentFolderLocked,
    E::FolderHasReadOnlyAccess, E::FileLocked, E::DiskHasntTrash, E::ReadOnlyDisk, E::RemoteDisk, E::ReadOnlyNTFSDisk,
    E::FolderWithHardLink, E::HaventRightToDelete };

void setMode(const QString& path, mode_t mode)
{
    // A failed ASSERT leaves this helper, not the test that called it. The test goes on with the
    // mode unchanged, so read this failure before any later mismatch.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

void lock(const QString& path, uint32_t flags = Platform::FileFlags::UserImmutable)
{
    Platform::Error error;
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(path, flags, &error)) << error.localizedDescription().toStdString();
}

// The system-immutable flag, which only root sets, as an administrator
// would have left it.
void lockBySystem(const QString& path)
{
    // The flag goes straight into the extended attribute, past setFlagsAtPath, so no check made
    // there applies. The final 0 passed to setxattr lets it create the attribute or replace one.
    const QByteArray value = Platform::FileFlags::encode(Platform::FileFlags::SystemImmutable);
    ASSERT_EQ(setxattr(QFile::encodeName(path).constData(), Platform::FileFlags::AttributeName, value.constData(),
                  size_t(value.size()), 0),
        0);
}

// Asks for one type at a time, so errorTypesContainAll answers as a plain membership test. The
// result is a std::set, which makes the order of types in a case irrelevant.
std::set<E> typesOf(const FinderRemoverItem& item)
{
    std::set<E> found;
    for (const E type : kAllTypes) {
        if (item.errorTypesContainAll({ type }))
            found.insert(type);
    }
    return found;
}

// Returns the folder, not the file in it; callers append "/file" when they want the entry itself.
// The folder is not made separately, so this relies on writeFile creating it.
QString folderWithFile(const QString& name)
{
    const QString folder = caches() + QLatin1Char('/') + name;
    writeFile(folder + QStringLiteral("/file"));
    return folder;
}

// The path of the volume's entry through a link to the volume in the
// caches.
QString throughLink(const QString& volume, const QString& name)
{
    // The link is named after the volume alone, and QFile::link does not replace an existing
    // entry. A test can therefore call this once for each volume.
    const QString link = caches() + QStringLiteral("/to-") + volume;
    QDir().mkpath(caches());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(QFile::link(QStringLiteral("/Volumes/") + volume, link)) << link.toStdString();
    return link + QLatin1Char('/') + name;
}

} // namespace

// Checks the ground the other tests stand on: a read-only volume, a read-only NTFS one, a network
// one and a writable local one. When this test fails, failures in the matrix may come from the
// setup and not from the classification.
TEST(ClassificationTest, TheSandboxHasVolumesOfEveryKind)
{
    const auto startup = Platform::Volumes::volumeForPath(caches());
    ASSERT_TRUE(startup);
    EXPECT_TRUE(startup->isStartupVolume());
    EXPECT_EQ(Platform::Volumes::volumeForPath(QStringLiteral("/Applications/A.app"))->path, QStringLiteral("/"));
    // volumeForPath accepts a path inside a volume and finds the volume holding it. volumeAtPath
    // answers for the mount point itself, which is why the inner folder below yields nothing.
    const auto archive = Platform::Volumes::volumeForPath(QStringLiteral("/Volumes/Archive/Notes.txt"));
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->path, QStringLiteral("/Volumes/Archive"));
    EXPECT_TRUE(archive->isReadOnly);
    EXPECT_TRUE(archive->isLocal);
    EXPECT_TRUE(QFile::exists(QStringLiteral("/Volumes/Archive/Reports/Q1.txt"))) << "the volume holds its seed";
    const auto windows = Platform::Volumes::volumeAtPath(QStringLiteral("/Volumes/Windows"));
    ASSERT_TRUE(windows);
    EXPECT_TRUE(windows->isReadOnly);
    EXPECT_EQ(windows->formatDescription, QStringLiteral("Windows NT Filesystem (NTFS)"));
    const auto share = Platform::Volumes::volumeAtPath(QStringLiteral("/Volumes/Share"));
    ASSERT_TRUE(share);
    EXPECT_FALSE(share->isLocal);
    EXPECT_FALSE(share->isReadOnly);
    const auto backup = Platform::Volumes::volumeAtPath(QStringLiteral("/Volumes/Backup"));
    ASSERT_TRUE(backup);
    EXPECT_FALSE(backup->isReadOnly);
    EXPECT_TRUE(backup->isLocal);
    // A folder in /Volumes that is no mount belongs to the startup volume.
    QDir().mkpath(QStringLiteral("/Volumes/Backup/inner"));
    EXPECT_FALSE(Platform::Volumes::volumeAtPath(QStringLiteral("/Volumes/Backup/inner")));
    // Plain folders on one file system would share a device number, so differing numbers prove
    // that these are separate mounts.
    struct stat a {
    }, b {};
    ASSERT_EQ(stat("/Volumes/Backup", &a), 0);
    ASSERT_EQ(stat("/Volumes/Share", &b), 0);
    EXPECT_NE(a.st_dev, b.st_dev) << "each volume is a file system of its own";
    QFile file(QStringLiteral("/Volumes/Archive/new"));
    EXPECT_FALSE(file.open(QIODevice::WriteOnly)) << "the read-only volume refuses writing";
}

// The set of types is compared exactly, while the group shows which obstacle wins when there are
// several. A locked folder has FileLocked and FolderWithHardLink and lands in HardLinkFolder; a
// folder on the read-only volume also has FolderWithHardLink but lands in ReadOnlyDisk. So the
// volume outranks the hard link, and the hard link outranks the lock.
TEST(ClassificationTest, TheMatrixOfObstacles)
{
    struct Case {
        const char* what;
        // Runs when the loop reaches the case, not when the table is built, so the disk is
        // prepared just before the item is made.
        std::function<QString()> make;
        std::set<E> types;
        Group group;
        bool trash; // retried when moving to the Trash
        bool permanent; // retried when deleting
    };
    // Makers that write to the disk use names of their own. Reusing the name of a locked or
    // read-only entry could make a later writeFile fail.
    const Case cases[] = {
        { "an absent path", [] { return QString(); }, {}, Group::Unknown, false, true },
        { "a path that is gone", [] { return caches() + QStringLiteral("/gone"); }, {}, Group::Unknown, false, true },
        { "a plain file, nothing in the way",
            [] {
                writeFile(caches() + QStringLiteral("/plain"));
                return caches() + QStringLiteral("/plain");
            },
            {}, Group::Unknown, false, true },
        { "a file in a read-only folder",
            [] {
                const QString folder = folderWithFile(QStringLiteral("ro"));
                // Comes after the file is written, since 0555 takes away the right to create
                // entries. Removing an entry needs write access to the folder holding it, so the
                // obstacle is the parent's. Root would pass over these mode bits, so the case
                // needs an ordinary user.
                setMode(folder, 0555);
                return folder + QStringLiteral("/file");
            },
            { E::ParentFolderHasReadOnlyAccess, E::HaventRightToDelete }, Group::ReadOnlyAccess, true, true },
        { "a read-only folder in a writable one",
            [] {
                const QString folder = folderWithFile(QStringLiteral("ro-folder"));
                // The same mode as above, but now the folder itself is the entry. Its parent, the
                // caches folder, stays writable, so no type about the parent is expected.
                setMode(folder, 0555);
                return folder;
            },
            // A folder's link count is 2 or more, as on the Mac: a folder
            // is retried only when deleted.
            { E::FolderHasReadOnlyAccess, E::FolderWithHardLink }, Group::HardLinkFolder, false, true },
        { "a read-only file in a writable folder: only folders are asked",
            [] {
                const QString folder = folderWithFile(QStringLiteral("ro-file"));
                setMode(folder + QStringLiteral("/file"), 0444);
                return folder + QStringLiteral("/file");
            },
            {}, Group::Unknown, false, true },
        { "a locked file",
            [] {
                const QString folder = folderWithFile(QStringLiteral("locked-file"));
                // The lock sits on the entry itself, which gives FileLocked without
                // HaventRightToDelete. The next case locks the parent instead and expects the
                // right to be missing as well.
                lock(folder + QStringLiteral("/file"));
                return folder + QStringLiteral("/file");
            },
            { E::FileLocked }, Group::LockedFiles, true, true },
        { "a file in a locked folder",
            [] {
                const QString folder = folderWithFile(QStringLiteral("locked-folder"));
                lock(folder);
                return folder + QStringLiteral("/file");
            },
            { E::ParentFolderLocked, E::HaventRightToDelete }, Group::LockedFiles, true, true },
        { "a locked folder",
            [] {
                const QString folder = folderWithFile(QStringLiteral("locked"));
                // A locked folder is reported with FileLocked too. Its link count then moves it
                // out of LockedFiles, so unlike a locked file it is not retried when moving to the
                // Trash.
                lock(folder);
                return folder;
            },
            { E::FileLocked, E::FolderWithHardLink }, Group::HardLinkFolder, false, true },
        { "a file with only the system's lock",
            [] {
                const QString folder = folderWithFile(QStringLiteral("system-locked"));
                lockBySystem(folder + QStringLiteral("/file"));
                return folder + QStringLiteral("/file");
            },
            {}, Group::Unknown, false, true },
        { "a file in a folder with only the system's lock: only the delete right is missing",
            [] {
                const QString folder = folderWithFile(QStringLiteral("system-locked-folder"));
                // Unlike the user's lock on a folder, this one does not count as
                // ParentFolderLocked. The missing right stands alone and gets its own group, and
                // both kinds of removal are retried.
                lockBySystem(folder);
                return folder + QStringLiteral("/file");
            },
            { E::HaventRightToDelete }, Group::HaventRightToDelete, true, true },
        { "a file on a read-only volume", [] { return QStringLiteral("/Volumes/Archive/Notes.txt"); },
            { E::ReadOnlyDisk, E::DiskHasntTrash, E::ParentFolderHasReadOnlyAccess, E::HaventRightToDelete },
            Group::ReadOnlyDisk, false, false },
        { "a folder on a read-only volume", [] { return QStringLiteral("/Volumes/Archive/Reports"); },
            { E::ReadOnlyDisk, E::DiskHasntTrash, E::FolderHasReadOnlyAccess, E::FolderWithHardLink,
                E::ParentFolderHasReadOnlyAccess, E::HaventRightToDelete },
            Group::ReadOnlyDisk, false, false },
        { "a file on a read-only NTFS volume", [] { return QStringLiteral("/Volumes/Windows/Document.txt"); },
            { E::ReadOnlyDisk, E::ReadOnlyNTFSDisk, E::DiskHasntTrash, E::ParentFolderHasReadOnlyAccess,
                E::HaventRightToDelete },
            Group::ReadOnlyNTFSDisk, false, false },
        { "a file on a network volume",
            [] {
                writeFile(QStringLiteral("/Volumes/Share/shared.txt"));
                return QStringLiteral("/Volumes/Share/shared.txt");
            },
            { E::RemoteDisk, E::DiskHasntTrash }, Group::NetworkDisk, false, true },
        { "a locked file on a network volume: the volume comes first",
            [] {
                writeFile(QStringLiteral("/Volumes/Share/locked.txt"));
                // On the startup volume a locked file is retried when moving to the Trash. Here
                // the network group takes over and that answer becomes false.
                lock(QStringLiteral("/Volumes/Share/locked.txt"));
                return QStringLiteral("/Volumes/Share/locked.txt");
            },
            { E::RemoteDisk, E::DiskHasntTrash, E::FileLocked }, Group::NetworkDisk, false, true },
        { "a file on a local volume",
            [] {
                // DiskHasntTrash is not expected, since this volume can be given a Trash. The
                // check after the loop looks at the folder that was made for it.
                writeFile(QStringLiteral("/Volumes/Backup/plain.txt"));
                return QStringLiteral("/Volumes/Backup/plain.txt");
            },
            {}, Group::Unknown, false, true },
        // A folder on the way that is a link to a volume: the entry lies on
        // that volume, whatever the path's text says.
        { "a file on a read-only volume reached through a link",
            [] { return throughLink(QStringLiteral("Archive"), QStringLiteral("Notes.txt")); },
            { E::ReadOnlyDisk, E::DiskHasntTrash, E::ParentFolderHasReadOnlyAccess, E::HaventRightToDelete },
            Group::ReadOnlyDisk, false, false },
        { "a file on a read-only NTFS volume reached through a link",
            [] { return throughLink(QStringLiteral("Windows"), QStringLiteral("Document.txt")); },
            { E::ReadOnlyDisk, E::ReadOnlyNTFSDisk, E::DiskHasntTrash, E::ParentFolderHasReadOnlyAccess,
                E::HaventRightToDelete },
            Group::ReadOnlyNTFSDisk, false, false },
        { "a file on a network volume reached through a link",
            [] {
                // The file is written by its real path and examined through the link, so the
                // expected types match those of the direct case.
                writeFile(QStringLiteral("/Volumes/Share/linked.txt"));
                return throughLink(QStringLiteral("Share"), QStringLiteral("linked.txt"));
            },
            { E::RemoteDisk, E::DiskHasntTrash }, Group::NetworkDisk, false, true },
    };
    for (const Case& c : cases) {
        // Called once and kept, because a second call would repeat the setup, and making the same
        // link twice fails.
        const QString path = c.make();
        const FinderRemoverItem item(path);
        // The path must come back as it was given. For the linked cases this means the link is not
        // resolved in path(), although the types are those of the volume behind it.
        EXPECT_EQ(item.path(), path) << c.what;
        EXPECT_EQ(typesOf(item), c.types) << c.what;
        EXPECT_EQ(int(item.removeGroupType()), int(c.group)) << c.what;
        EXPECT_EQ(item.isCanBeRemovedPermanently(false), c.trash) << c.what;
        // In this table deleting is ruled out just for entries on read-only volumes, where a retry
        // could not succeed either.
        EXPECT_EQ(item.isCanBeRemovedPermanently(true), c.permanent) << c.what;
    }
    // Asking for the volume's Trash made it, the user's own.
    struct stat st { };
    // For user 501 this is /Volumes/Backup/.Trashes/501.
    ASSERT_EQ(stat(QStringLiteral("/Volumes/Backup/.Trashes/%1").arg(getuid()).toUtf8().constData(), &st), 0);
    EXPECT_EQ(st.st_uid, getuid());
    // The mask drops the file type and keeps the permission and special bits: a folder with mode
    // 040700 gives 0700, open to its owner alone.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(ClassificationTest, AVolumeWithoutAUsableTrash)
{
    // Something that is not the user's folder stands where the Trash goes.
    writeFile(QStringLiteral("/Volumes/Backup/.Trashes/%1").arg(getuid()));
    writeFile(QStringLiteral("/Volumes/Backup/file.txt"));
    const FinderRemoverItem item(QStringLiteral("/Volumes/Backup/file.txt"));
    // DiskHasntTrash by itself leads to ReadOnlyAccess and a retry both ways. Together with
    // RemoteDisk, as in the matrix, it leads to NetworkDisk and no retry for the Trash.
    EXPECT_EQ(typesOf(item), std::set<E> { E::DiskHasntTrash });
    EXPECT_EQ(item.removeGroupType(), Group::ReadOnlyAccess);
    EXPECT_TRUE(item.isCanBeRemovedPermanently(false));
    EXPECT_TRUE(item.isCanBeRemovedPermanently(true));

    // The startup volume is never asked for its Trash, even when it could
    // not give one.
    writeFile(QDir::homePath() + QStringLiteral("/.Trash"));
    writeFile(caches() + QStringLiteral("/file.txt"));
    const FinderRemoverItem startup(caches() + QStringLiteral("/file.txt"));
    EXPECT_FALSE(startup.errorTypesContainAny({ E::DiskHasntTrash }));
    EXPECT_EQ(startup.removeGroupType(), Group::Unknown);
}

TEST(ClassificationTest, RawValuesAndTheContainsOperations)
{
    // Covers both ends of the valid range; -1 and 10 below are the nearest values outside it and
    // must give no type.
    for (int raw = 0; raw <= 9; ++raw)
        EXPECT_EQ(int(*removeErrorTypeFromRawValue(raw)), raw);
    for (const int raw : { -1, 10, 1000 })
        EXPECT_FALSE(removeErrorTypeFromRawValue(raw)) << raw;
    const FinderRemoverItem none { QString() };
    // An empty request is met even by an item without obstacles, as there is nothing in it that
    // could be missing.
    EXPECT_TRUE(none.errorTypesContainAll({}));
    EXPECT_FALSE(none.errorTypesContainAll({ E::FileLocked }));
    EXPECT_FALSE(none.errorTypesContainAny({ E::FileLocked, E::RemoteDisk }));
    EXPECT_FALSE(none.identity());

    writeFile(QStringLiteral("/Volumes/Share/x"));
    const FinderRemoverItem share(QStringLiteral("/Volumes/Share/x"));
    EXPECT_TRUE(share.errorTypesContainAll({ E::RemoteDisk, E::DiskHasntTrash }));
    // The item has RemoteDisk but not FileLocked, so the same pair fails when all are asked for
    // and passes when any will do.
    EXPECT_FALSE(share.errorTypesContainAll({ E::RemoteDisk, E::FileLocked }));
    EXPECT_TRUE(share.errorTypesContainAny({ E::RemoteDisk, E::FileLocked }));
    EXPECT_TRUE(share.identity()) << "the entry examined is remembered";
}

} // namespace ClassificationTestFile
