/*
 * Checks moving files, folders and links into the user's Trash, on real paths under the home
 * folder and /Applications. These are expected to lie on different devices, so the tests reach
 * both a rename within one device and a copy with removal across two. A typical test makes a
 * source, moves it with trashOrFail, then compares the returned path and the state on disk. The
 * paths are fixed and the first test demands that no Trash exists, so the tests need a fresh file
 * system to start from.
 */
#include <gtest/gtest.h>

#include "PlatformTestUtil.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/Foundation/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace TrashTestFile {

using Platform::Error;
using Platform::FileReference;
using Platform::Trash;
using PlatformTestUtil::readFile;
using PlatformTestUtil::writeFile;

namespace {

QString home()
{
    return Platform::SearchPaths::homeDirectoryForCurrentUser();
}

// Also checks on each call that Trash reports this same path. Asking for it must not create the
// folder: the first test asserts that it is still absent afterwards.
QString trash()
{
    const QString path = home() + QStringLiteral("/.Trash");
    EXPECT_EQ(Trash::trashDirectory(), path);
    return path;
}

// Describes a link itself, not its target. On failure the struct stays zeroed and the caller
// carries on with it.
struct stat lstatOf(const QString& path)
{
    struct stat st { };
    EXPECT_EQ(lstat(path.toUtf8().constData(), &st), 0) << path.toStdString();
    return st;
}

// Uses lstat so that a link whose target is gone still counts as present; QFile::exists() would
// follow it and say no.
bool exists(const QString& path)
{
    struct stat st { };
    return lstat(path.toUtf8().constData(), &st) == 0;
}

// AT_SYMLINK_NOFOLLOW stamps a link itself rather than its target. A failed ASSERT leaves this
// helper only; the calling test goes on.
void setModificationTime(const QString& path, time_t seconds)
{
    const timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
    ASSERT_EQ(utimensat(AT_FDCWD, path.toUtf8().constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Makes the entry: a file, a folder, or an application bundle.
enum class Kind { File, Folder };

// A folder comes into being through the file written inside it. The return type has to stay void,
// as the ASSERT macros require.
void make(const QString& path, Kind kind)
{
    if (kind == Kind::File)
        ASSERT_TRUE(writeFile(path, "content"));
    else
        ASSERT_TRUE(writeFile(path + QStringLiteral("/inner"), "content"));
}

// A failure is reported but does not stop the test. The caller should compare the returned path,
// which is null if the move set none.
QString trashOrFail(const QString& path)
{
    QString result;
    Error error;
    EXPECT_TRUE(Trash::trashItemAtPath(path, &result, &error))
        << path.toStdString() << " " << error.localizedDescription().toStdString();
    EXPECT_TRUE(error.isNull());
    return result;
}

} // namespace

TEST(TrashTest, CreatesAPrivateTrashAndNumbersNamesThatAreTaken)
{
    // The first move has to make the Trash itself, or the mode check at the end would say nothing
    // about how it is created.
    ASSERT_FALSE(exists(trash()));
    struct Case {
        const char* name;
        Kind kind;
        const char* second;
        const char* third;
    };
    // The number goes before the last extension, so archive.tar.gz becomes archive.tar 2.gz. A
    // leading dot starts no extension, and for folders .app counts as one while the .data of
    // com.example.data does not.
    const std::vector<Case> cases {
        { "Report.pdf", Kind::File, "Report 2.pdf", "Report 3.pdf" },
        { "archive.tar.gz", Kind::File, "archive.tar 2.gz", "archive.tar 3.gz" },
        { "README", Kind::File, "README 2", "README 3" },
        { ".hidden", Kind::File, ".hidden 2", ".hidden 3" },
        { "Notes.app", Kind::Folder, "Notes 2.app", "Notes 3.app" },
        { "Photos", Kind::Folder, "Photos 2", "Photos 3" },
        { "com.example.data", Kind::Folder, "com.example.data 2", "com.example.data 3" },
    };
    // From another device (a copy) and from the Trash's own device (a rename).
    const QStringList folders { QStringLiteral("/Applications"), home() + QStringLiteral("/Documents") };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const QStringList expected { name, QString::fromUtf8(c.second), QString::fromUtf8(c.third) };
        // Rounds 0 and 2 start in /Applications and round 1 in Documents, so copied and renamed
        // items compete for the same names.
        for (int i = 0; i < 3; ++i) {
            const QString source = folders[i % 2] + QLatin1Char('/') + name;
            make(source, c.kind);
            EXPECT_EQ(trashOrFail(source), trash() + QLatin1Char('/') + expected[i]) << c.name << " #" << i;
            EXPECT_FALSE(exists(source)) << c.name;
        }
    }
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(lstatOf(trash()).st_mode & 07777, 0700u);
    EXPECT_EQ(readFile(trash() + QStringLiteral("/Notes 3.app/inner")), QByteArray("content"));
}

TEST(TrashTest, ANameTakenManyTimesGetsTheLowestFreeNumberAfterTheTrashChanged)
{
    const QString folder = home() + QStringLiteral("/Library/Caches/Many");
    const auto trashName = [&](int attempt) {
        return trash() + (attempt == 1 ? QStringLiteral("/data.db") : QStringLiteral("/data %1.db").arg(attempt));
    };
    const auto trashOne = [&] {
        const QString source = folder + QStringLiteral("/data.db");
        make(source, Kind::File);
        return trashOrFail(source);
    };
    // Stops at the first mismatch, since the steps below count on 1 to 40 being taken.
    for (int attempt = 1; attempt <= 40; ++attempt)
        ASSERT_EQ(trashOne(), trashName(attempt));
    // Someone else frees a number, or takes the next one: the search looks
    // at the Trash as it is now. (A change is seen by the Trash folder's
    // change time, so the clock must have moved on since our last move.)
    const auto aMomentLater = [] { usleep(20000); };
    aMomentLater();
    ASSERT_TRUE(QFile::remove(trashName(7)));
    // Of 1 to 40 just 7 is free, so the search must go back to it and not carry on at 41.
    EXPECT_EQ(trashOne(), trashName(7));
    aMomentLater();
    // With 7 filled again, 41 would be next. The foreign file takes it, so the move must land on
    // 42 and leave 41 as it is.
    ASSERT_TRUE(writeFile(trashName(41), "someone else's"));
    EXPECT_EQ(trashOne(), trashName(42));
    EXPECT_EQ(readFile(trashName(41)), QByteArray("someone else's"));
    // An emptied Trash starts again at the name itself.
    aMomentLater();
    // Removes the folder along with its contents, so the next move has to make the Trash again.
    ASSERT_TRUE(QDir(trash()).removeRecursively());
    EXPECT_EQ(trashOne(), trashName(1));
    EXPECT_EQ(trashOne(), trashName(2));
}

TEST(TrashTest, CopiesAFolderTreeAcrossDevicesWithoutFollowingLinks)
{
    const QString app = QStringLiteral("/Applications/Tree.app");
    const QString outside = home() + QStringLiteral("/Documents/keep.txt");
    ASSERT_TRUE(writeFile(outside, "keep me"));
    ASSERT_TRUE(writeFile(app + QStringLiteral("/Contents/MacOS/tool"), "binary"));
    ASSERT_TRUE(writeFile(app + QStringLiteral("/Contents/Resources/data.bin"), QByteArray(200000, 'd')));
    // These are modes that new files and folders would not get under a common umask such as 022,
    // so a copy that drops them shows.
    ASSERT_EQ(chmod((app + QStringLiteral("/Contents/MacOS/tool")).toUtf8().constData(), 0751), 0);
    ASSERT_EQ(chmod((app + QStringLiteral("/Contents/Resources")).toUtf8().constData(), 0750), 0);
    ASSERT_EQ(
        symlink(outside.toUtf8().constData(), (app + QStringLiteral("/Contents/outside")).toUtf8().constData()), 0);
    ASSERT_EQ(symlink("Resources", (app + QStringLiteral("/Contents/Alias")).toUtf8().constData()), 0);
    // A second name for the same file. The copy must again hold one file with two names, not two
    // files.
    ASSERT_EQ(link((app + QStringLiteral("/Contents/MacOS/tool")).toUtf8().constData(),
                  (app + QStringLiteral("/Contents/MacOS/tool-link")).toUtf8().constData()),
        0);
    // The times are set after all entries are made, because adding an entry to a folder renews the
    // folder's own time. A copy faces the same order: Contents must still show 1200000000 once it
    // has been filled.
    setModificationTime(app + QStringLiteral("/Contents/MacOS/tool"), 1000000000);
    setModificationTime(app + QStringLiteral("/Contents/outside"), 1100000000);
    setModificationTime(app + QStringLiteral("/Contents"), 1200000000);

    const FileReference toolReference(app + QStringLiteral("/Contents/MacOS/tool"));
    const QString moved = trashOrFail(app);
    ASSERT_EQ(moved, trash() + QStringLiteral("/Tree.app"));
    EXPECT_FALSE(exists(app));
    // A rename stays on one device, so different device numbers prove that the tree was copied.
    EXPECT_NE(lstatOf(moved).st_dev, lstatOf(QStringLiteral("/Applications")).st_dev) << "not a copy across devices";

    EXPECT_EQ(readFile(outside), QByteArray("keep me"));
    const QString link = moved + QStringLiteral("/Contents/outside");
    EXPECT_TRUE(S_ISLNK(lstatOf(link).st_mode));
    EXPECT_EQ(QFile::symLinkTarget(link), outside);
    EXPECT_EQ(lstatOf(link).st_mtim.tv_sec, 1100000000);
    EXPECT_TRUE(S_ISLNK(lstatOf(moved + QStringLiteral("/Contents/Alias")).st_mode));

    const QString tool = moved + QStringLiteral("/Contents/MacOS/tool");
    EXPECT_EQ(readFile(tool), QByteArray("binary"));
    EXPECT_EQ(lstatOf(tool).st_mode & 07777, 0751u);
    EXPECT_EQ(lstatOf(tool).st_mtim.tv_sec, 1000000000);
    // Equal inode numbers mean one file under both names, and the link count of 2 rules out a
    // further name elsewhere.
    EXPECT_EQ(lstatOf(tool).st_ino, lstatOf(moved + QStringLiteral("/Contents/MacOS/tool-link")).st_ino);
    EXPECT_EQ(lstatOf(tool).st_nlink, 2u);
    EXPECT_EQ(lstatOf(moved + QStringLiteral("/Contents/Resources")).st_mode & 07777, 0750u);
    EXPECT_EQ(lstatOf(moved + QStringLiteral("/Contents")).st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(readFile(moved + QStringLiteral("/Contents/Resources/data.bin")), QByteArray(200000, 'd'));

    // The journal leads a reference taken before the copy to the copy.
    EXPECT_EQ(toolReference.resolvedPath(), tool);
}

TEST(TrashTest, ACopyAcrossDevicesKeepsTheExtendedAttributes)
{
    // A move on one device keeps them; the copy that stands in for it must
    // too: the quarantine of a file (also a read-only one), the Finder's
    // information of a folder.
    const QString app = QStringLiteral("/Applications/Tagged.app");
    const QString file = app + QStringLiteral("/Contents/Resources/Readme.rtf");
    const QString folder = app + QStringLiteral("/Contents/Resources");
    ASSERT_TRUE(writeFile(file, "text"));
    // The values cover text, a longer run of 3000 bytes and binary data. The FinderInfo value
    // begins with a zero byte, so its length of 4 is given; read as a C string it would be empty.
    const struct {
        QString path;
        const char* name;
        QByteArray value;
    } attributes[] = {
        { file, "user.com.apple.quarantine", "0081;5f000000;Browser;" },
        { file, "user.com.apple.metadata:kMDItemWhereFroms", QByteArray(3000, 'w') },
        { folder, "user.com.apple.FinderInfo", QByteArray("\0\1\2\3", 4) },
        { app, "user.com.apple.lastuseddate#PS", "when" },
    };
    for (const auto& attribute : attributes)
        ASSERT_EQ(setxattr(QFile::encodeName(attribute.path).constData(), attribute.name,
                      attribute.value.constData(), size_t(attribute.value.size()), 0),
            0)
            << attribute.name;
    // Comes after setxattr, which needs write permission on the file unless run as root. A copy
    // has to keep to the same order to end up at 0444 with its attributes.
    ASSERT_EQ(chmod(QFile::encodeName(file).constData(), 0444), 0);

    const QString moved = trashOrFail(app);
    ASSERT_EQ(moved, trash() + QStringLiteral("/Tagged.app"));
    EXPECT_FALSE(exists(app));
    for (const auto& attribute : attributes) {
        // Swaps the source's prefix for the copy's. For app itself mid() gives an empty string,
        // which leaves moved.
        const QString copy = moved + attribute.path.mid(app.size());
        // Has to hold the largest value, 3000 bytes; getxattr fails when the buffer is too small.
        QByteArray value(4096, '\0');
        const ssize_t length
            = getxattr(QFile::encodeName(copy).constData(), attribute.name, value.data(), size_t(value.size()));
        EXPECT_EQ(length, attribute.value.size()) << attribute.name;
        // getxattr returns -1 for a missing attribute. Raised to 0, that compares an empty value,
        // which matches none in the table.
        EXPECT_EQ(value.left(int(std::max<ssize_t>(length, 0))), attribute.value) << attribute.name;
    }
    EXPECT_EQ(lstatOf(moved + QStringLiteral("/Contents/Resources/Readme.rtf")).st_mode & 07777, 0444u);
}

TEST(TrashTest, MovesALinkItselfAndKeepsWhatItPointsTo)
{
    const QString target = QStringLiteral("/Applications/Real");
    ASSERT_TRUE(writeFile(target + QStringLiteral("/file"), "x"));
    // The first link lies on the other device and has to be copied, the second is in the home
    // folder and can be renamed.
    for (const QString& link : { QStringLiteral("/Applications/Link"), home() + QStringLiteral("/Link") }) {
        ASSERT_EQ(symlink(target.toUtf8().constData(), link.toUtf8().constData()), 0);
        const FileReference reference(link);
        // With a trailing slash the system resolves a path to the folder behind the link. The
        // slash has to be dropped, or the target would be moved in place of the link.
        const QString moved = trashOrFail(link + QStringLiteral("/"));
        EXPECT_TRUE(S_ISLNK(lstatOf(moved).st_mode)) << moved.toStdString();
        EXPECT_EQ(QFile::symLinkTarget(moved), target);
        EXPECT_EQ(reference.resolvedPath(), moved);
        EXPECT_FALSE(exists(link));
    }
    EXPECT_EQ(readFile(target + QStringLiteral("/file")), QByteArray("x"));
}

TEST(TrashTest, RefusesTheRootTheTrashAndWhatHoldsOrLiesInIt)
{
    ASSERT_TRUE(writeFile(trash() + QStringLiteral("/old.txt"), "x"));
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/Documents")));
    ASSERT_EQ(
        symlink(trash().toUtf8().constData(), (home() + QStringLiteral("/Documents/TrashLink")).toUtf8().constData()),
        0);
    // The root, the home folder and /Users are refused because the Trash lies inside them. The
    // path through TrashLink does not look like one inside the Trash; its parent has to be
    // resolved to tell.
    const std::vector<std::pair<QString, int>> cases {
        { QStringLiteral("/"), EPERM },
        { QStringLiteral("//"), EPERM },
        { trash(), EPERM },
        { trash() + QStringLiteral("/"), EPERM },
        { trash() + QStringLiteral("/old.txt"), EPERM },
        { home() + QStringLiteral("/Documents/TrashLink/old.txt"), EPERM },
        { home(), EPERM },
        { QStringLiteral("/Users"), EPERM },
        { QStringLiteral("relative/path"), EINVAL },
        { QString(), EINVAL },
        { QStringLiteral("/Applications/missing"), ENOENT },
    };
    for (const auto& [path, code] : cases) {
        // Starts non-null to show that a refusal clears it.
        QString result = QStringLiteral("unchanged");
        Error error;
        EXPECT_FALSE(Trash::trashItemAtPath(path, &result, &error)) << path.toStdString();
        EXPECT_EQ(error.code(), code) << path.toStdString();
        EXPECT_TRUE(result.isNull()) << path.toStdString();
    }
    // Hidden entries are listed too, so a leftover under a dot name would be noticed.
    EXPECT_EQ(QDir(trash()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("old.txt") });
    EXPECT_TRUE(exists(home() + QStringLiteral("/Documents/TrashLink")));
}

TEST(TrashTest, AFailedCopyLeavesTheSourceWholeAndNoPartialCopy)
{
    const QString app = QStringLiteral("/Applications/Locked.app");
    ASSERT_TRUE(writeFile(app + QStringLiteral("/Contents/a.txt"), "a"));
    ASSERT_TRUE(writeFile(app + QStringLiteral("/Contents/z.txt"), "z"));
    ASSERT_TRUE(writeFile(app + QStringLiteral("/Contents/secret"), "s"));
    ASSERT_TRUE(QDir().mkpath(trash()));
    // Mode 0 makes the file unreadable, so the copy of the tree cannot be finished. Root ignores
    // these bits, so the test has to run as an ordinary user.
    ASSERT_EQ(chmod((app + QStringLiteral("/Contents/secret")).toUtf8().constData(), 0), 0);

    QString result;
    Error error;
    const bool moved = Trash::trashItemAtPath(app, &result, &error);
    EXPECT_FALSE(moved);
    EXPECT_EQ(error.code(), EACCES) << error.userInfo().value(Error::FilePathKey).toString().toStdString();
    EXPECT_TRUE(result.isNull());
    EXPECT_EQ(readFile(app + QStringLiteral("/Contents/a.txt")), QByteArray("a"));
    EXPECT_EQ(readFile(app + QStringLiteral("/Contents/z.txt")), QByteArray("z"));
    EXPECT_TRUE(exists(app + QStringLiteral("/Contents/secret")));
    // An empty Trash shows that nothing copied along the way was left behind.
    EXPECT_TRUE(QDir(trash()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace TrashTestFile
