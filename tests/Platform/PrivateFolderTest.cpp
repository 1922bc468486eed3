/*
 * Checks a folder that is closed to other users and the reads, writes and removals made through
 * it. The tests work on real folders below /tmp and compare what the class reports with modes,
 * links and contents read separately. An open folder object comes first; files are then named
 * relative to it, and a read can hand out an identity that a later removal must match. The paths
 * are fixed and stay behind, so the tests expect to find none of them at the start.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/PrivateFolder.h"

#include "PlatformTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace PrivateFolderTestFile {

using Platform::PrivateFolder;

namespace {

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type and keeps the permission, set-id and sticky bits. When the call fails, the test is marked
// as failed and the zeroed struct gives 0.
mode_t modeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

// Hidden and System are included so that a temporary file with a leading dot, or a dangling link,
// would show up too. The list is sorted by name, which the comparison with { "a", "b" } relies on.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

TEST(PrivateFolder, IsMadeClosedToOthersAndAFolderOpenToThemIsClosedOrRefused)
{
    const QString path = QStringLiteral("/tmp/private-folder/inner");
    const PrivateFolder made = PrivateFolder::openCreating(path);
    ASSERT_TRUE(made.isOpen());
    EXPECT_EQ(modeOf(path), 0700u);
    // The other spelling of the path shows that the folder itself is compared and not the text of
    // its path.
    EXPECT_TRUE(made.isSameFolderAs(QStringLiteral("/tmp/private-folder/./inner")));

    // With 0755 others can list the folder. open refuses it and changes nothing, while
    // openCreating takes it and sets it back to 0700.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    EXPECT_FALSE(PrivateFolder::open(path).isOpen());
    EXPECT_TRUE(PrivateFolder::openCreating(path).isOpen());
    EXPECT_EQ(modeOf(path), 0700u);

    // A link in the folder's place is never followed, not even to a folder
    // of the user's own.
    const QString link = QStringLiteral("/tmp/private-folder/link");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(PrivateFolder::open(link).isOpen());
    EXPECT_FALSE(PrivateFolder::openCreating(link).isOpen());
    ASSERT_TRUE(PlatformTestUtil::writeFile(QStringLiteral("/tmp/private-folder/file"), "x"));
    EXPECT_FALSE(PrivateFolder::openCreating(QStringLiteral("/tmp/private-folder/file")).isOpen());
}

TEST(PrivateFolder, ANewFileNeverReplacesOneAndAReplacementNeverFollowsALink)
{
    const QString path = QStringLiteral("/tmp/private-writes");
    const PrivateFolder folder = PrivateFolder::openCreating(path);
    ASSERT_TRUE(folder.isOpen());
    ASSERT_TRUE(folder.writeNewFile(QStringLiteral("a"), "first"));
    EXPECT_EQ(modeOf(path + QStringLiteral("/a")), 0600u);
    EXPECT_FALSE(folder.writeNewFile(QStringLiteral("a"), "second"));
    EXPECT_EQ(folder.readOwnFile(QStringLiteral("a"), 100), QByteArray("first"));
    // A name must be a single entry of this folder: an empty one, the folder itself, its parent
    // and a path into a subfolder are refused.
    for (const QString& name : { QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("x/y") })
        EXPECT_FALSE(folder.writeNewFile(name, "x")) << name.toStdString();

    const QString outside = QStringLiteral("/tmp/outside");
    ASSERT_TRUE(PlatformTestUtil::writeFile(outside, "keep"));
    // The link "b" leads out of the folder. Reading through it is refused, and replacing it puts a
    // regular file in the link's place, so "/tmp/outside" must still hold "keep" afterwards.
    ASSERT_TRUE(QFile::link(outside, path + QStringLiteral("/b")));
    EXPECT_FALSE(folder.readOwnFile(QStringLiteral("b"), 100).has_value());
    ASSERT_TRUE(folder.replaceFile(QStringLiteral("b"), "new"));
    EXPECT_FALSE(QFileInfo(path + QStringLiteral("/b")).isSymLink());
    EXPECT_EQ(folder.readOwnFile(QStringLiteral("b"), 100), QByteArray("new"));
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
    // Nothing of the writes is left beside the files.
    EXPECT_EQ(entries(path), (QStringList { "a", "b" }));
}

TEST(PrivateFolder, AFileIsRemovedOnlyWhileItIsTheOneRead)
{
    const QString path = QStringLiteral("/tmp/private-removal");
    const PrivateFolder folder = PrivateFolder::openCreating(path);
    ASSERT_TRUE(folder.writeNewFile(QStringLiteral("m"), "one"));
    PrivateFolder::FileIdentity read;
    ASSERT_TRUE(folder.readOwnFile(QStringLiteral("m"), 100, &read).has_value());
    // The file is swapped for another of the same name between the read and the removal. The
    // identity taken from the first no longer matches, so the new file must stay.
    ASSERT_TRUE(QFile::remove(path + QStringLiteral("/m")));
    ASSERT_TRUE(folder.writeNewFile(QStringLiteral("m"), "two"));
    EXPECT_FALSE(folder.removeFile(QStringLiteral("m"), read));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("/m")));
    PrivateFolder::FileIdentity again;
    ASSERT_TRUE(folder.readOwnFile(QStringLiteral("m"), 100, &again).has_value());
    EXPECT_TRUE(folder.removeFile(QStringLiteral("m"), again));
    // The name is gone after the removal above, so the same identity now fails as well.
    EXPECT_FALSE(folder.removeFile(QStringLiteral("m"), again));
    // A file over the limit, or writable by others, is not read.
    ASSERT_TRUE(folder.writeNewFile(QStringLiteral("big"), QByteArray(101, 'x')));
    // The file has 101 bytes and the limit is 100: it is refused as a whole, not cut to the limit.
    EXPECT_FALSE(folder.readOwnFile(QStringLiteral("big"), 100).has_value());
    ASSERT_TRUE(folder.writeNewFile(QStringLiteral("open"), "x"));
    // Mode 0622 lets the group and others write, so the contents may no longer be the owner's own.
    ASSERT_EQ(::chmod(QFile::encodeName(path + QStringLiteral("/open")).constData(), 0622), 0);
    EXPECT_FALSE(folder.readOwnFile(QStringLiteral("open"), 100).has_value());
}

} // namespace PrivateFolderTestFile
