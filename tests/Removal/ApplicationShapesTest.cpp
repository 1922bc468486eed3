/*
 * Builds an application bundle and its support folder with the awkward entries a disk can hold,
 * removes both through UnifiedRemover and compares the disk before and after. describe() turns a
 * tree into a map of text, so two trees in different places, or one tree at two moments, can be
 * compared with a single equality. The test body runs twice over the same paths, first to the
 * Trash and then permanently, so the first pass has to leave those paths free for the second. The
 * file helpers take Qt paths and hand their encoded bytes to POSIX calls for the modes, links and
 * attributes.
 */
#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/VQLog.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace ApplicationShapesTestFile {

namespace {

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

QString trash()
{
    return PathsGenerator::GetInstance().buildTrashDirectory();
}

// The POSIX calls take bytes, not a QString. Where the result is a temporary, its constData()
// lasts until the end of that full expression, so a name needed by several statements is kept in a
// variable first.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// The mode is set after the content is written, so 0444 does not get in the way of the write, and
// the umask has no say in the result. A failed ASSERT here returns from this helper alone; the
// calling test goes on, marked as failed.
void write(const QString& path, const QByteArray& content, mode_t mode = 0644)
{
    RemovalTest::writeFile(path, content);
    ASSERT_EQ(chmod(native(path).constData(), mode), 0) << path.toStdString();
}

// Stores the target as given, so it may be relative to the link's own folder. Within this
// namespace the name hides the POSIX call, which is why hard links below are made with ::link.
void link(const QString& target, const QString& at)
{
    QDir().mkpath(QFileInfo(at).path());
    ASSERT_EQ(symlink(native(target).constData(), native(at).constData()), 0) << at.toStdString();
}

// The size is passed along with the value, so a value may hold zero bytes.
void setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    ASSERT_EQ(setxattr(native(path).constData(), name, value.constData(), size_t(value.size()), 0), 0)
        << path.toStdString();
}

// What a tree holds, links never followed: for each entry below the root
// its type and mode, a link's target, a file's content, its extended
// attributes, and which files inside share one inode.
QMap<QString, QString> describe(const QString& root)
{
    QMap<QString, QString> entries;
    QMap<ino_t, QString> firstNames;
    // QDir::System is what brings in the pipe and the socket. Without FollowSymlinks the iterator
    // lists a link to a folder but does not go into it.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The root is described too, under an empty name, so its own mode and attributes take part in
    // the comparison.
    QStringList paths { root };
    while (it.hasNext())
        paths << it.next();
    // In the order of their names, not of the folders' listings.
    paths.sort();
    for (const QString& path : paths) {
        const QByteArray name = native(path);
        struct stat st { };
        if (lstat(name.constData(), &st) != 0)
            continue;
        // The octal number holds the type as well as the permissions: a regular file of mode 0644
        // reads 100644, a pipe of mode 0600 reads 10600.
        QString text = QString::number(st.st_mode, 8);
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            // readlink puts no zero byte at the end, so the length has to be handed on; a failure,
            // -1, becomes an empty target.
            const ssize_t length = readlink(name.constData(), target, sizeof(target));
            text += QStringLiteral(" -> ") + QString::fromUtf8(target, int(std::max<ssize_t>(length, 0)));
        } else {
            char names[4096];
            const ssize_t length = llistxattr(name.constData(), names, sizeof(names));
            // The names lie one after another, each closed by a zero byte, so the step is the
            // name's length plus one. A failed listing returns -1 and the loop does not run.
            for (ssize_t at = 0; at < length; at += ssize_t(strlen(names + at)) + 1) {
                char value[4096];
                const ssize_t size = lgetxattr(name.constData(), names + at, value, sizeof(value));
                text += QStringLiteral(" %1=%2").arg(QString::fromUtf8(names + at),
                    QString::fromLatin1(QByteArray(value, int(std::max<ssize_t>(size, 0))).toHex()));
            }
        }
        // Cutting off the root makes the keys the same for a bundle in /Applications and for its
        // copy in the Trash.
        const QString relative = path.mid(root.size());
        // Opening is kept to regular files: opening a pipe for reading would wait for a writer.
        if (S_ISREG(st.st_mode)) {
            QFile file(path);
            text += file.open(QIODevice::ReadOnly) ? QStringLiteral(" \"%1\"").arg(QString::fromUtf8(file.readAll()))
                                                   : QStringLiteral(" unreadable");
            // Of two names for one file the later in sorted order is marked: two.txt reads "same
            // as /Contents/Resources/one.txt". A file whose second name lies outside the tree has
            // a link count of 2 but gets no mark.
            if (st.st_nlink > 1 && firstNames.contains(st.st_ino))
                text += QStringLiteral(" same as ") + firstNames.value(st.st_ino);
            firstNames.insert(st.st_ino, relative);
        }
        entries.insert(relative, text);
    }
    return entries;
}

QString logFolder()
{
    return VQLog::shared().logFolderPath();
}

} // namespace

// An application as installers leave it, and its support folder: the
// framework's versions and top-level entries relative links, links out of
// the bundle to a file the user keeps, files with two names (one inside the
// bundle, one outside it), read-only and empty files, extended attributes,
// names of 255 bytes, the same name composed and decomposed, a pipe and a
// socket. To the Trash each arrives whole; permanently each is gone; either
// way nothing outside changes and the log names both.
TEST(ApplicationShapesTest, ABundleAndItsSupportFolderGoWholeAndNothingOutsideChanges)
{
    using namespace RelatedFilesTest;
    // The end of each pass waits for a new log file, which depends on this setting.
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    const QString bundle = QStringLiteral("/Applications/Shapes.app");
    const QString support = QStringLiteral("/Library/Application Support/Shapes");
    const QString documents = home() + QStringLiteral("/Documents");
    const QString shared = QStringLiteral("/Applications/Shapes Shared.txt");
    const QString framework = bundle + QStringLiteral("/Contents/Frameworks/Kit.framework");
    const QString resources = bundle + QStringLiteral("/Contents/Resources");
    for (const bool permanently : { false, true }) {
        SCOPED_TRACE(permanently ? "permanently" : "to the Trash");
        // Found afresh, as by a new scan: the files are new ones.
        AppDependencyItemGenerator::GetInstance().clearCache();
        write(bundle + QStringLiteral("/Contents/Info.plist"), "<plist/>");
        write(bundle + QStringLiteral("/Contents/MacOS/Shapes"), "binary", 0755);
        write(framework + QStringLiteral("/Versions/A/Kit"), "library", 0755);
        write(framework + QStringLiteral("/Versions/A/Resources/Info.plist"), "<plist/>");
        link(QStringLiteral("A"), framework + QStringLiteral("/Versions/Current"));
        // Resolved in two steps: Versions/Current/Kit, then Current to A, which gives
        // Versions/A/Kit.
        link(QStringLiteral("Versions/Current/Kit"), framework + QStringLiteral("/Kit"));
        link(QStringLiteral("Versions/Current/Resources"), framework + QStringLiteral("/Resources"));
        write(documents + QStringLiteral("/keep.txt"), "the user's");
        link(documents + QStringLiteral("/keep.txt"), resources + QStringLiteral("/absolute"));
        // Four steps up from /Applications/Shapes.app/Contents/Resources lead through Contents,
        // Shapes.app and /Applications to the root, from where the path goes down again to the
        // user's file.
        link(
            QStringLiteral("../../../../Users/") + QFileInfo(home()).fileName() + QStringLiteral("/Documents/keep.txt"),
            resources + QStringLiteral("/relative"));
        // A removal that followed this link would empty the user's Documents; the comparison of
        // that folder below would show it.
        link(documents, resources + QStringLiteral("/folder"));
        write(shared, "two names");
        ASSERT_EQ(::link(native(shared).constData(), native(resources + QStringLiteral("/shared.txt")).constData()), 0);
        write(resources + QStringLiteral("/one.txt"), "inside");
        ASSERT_EQ(::link(native(resources + QStringLiteral("/one.txt")).constData(),
                      native(resources + QStringLiteral("/two.txt")).constData()),
            0);
        write(resources + QStringLiteral("/read-only.txt"), "read only", 0444);
        write(resources + QStringLiteral("/empty"), "");
        write(resources + QStringLiteral("/Readme.rtf"), "text");
        setAttribute(resources + QStringLiteral("/Readme.rtf"), "user.com.apple.quarantine", "0081;5f000000;Browser;");
        // The length is given because the value begins with a zero byte, at which a plain C string
        // would end.
        setAttribute(resources, "user.com.apple.FinderInfo", QByteArray("\0\1\2\3", 4));
        // 251 letters and the four bytes of ".txt" make 255, the longest name common Linux file
        // systems take.
        write(resources + QLatin1Char('/') + QString(251, QLatin1Char('n')) + QStringLiteral(".txt"), "long");
        write(resources + QStringLiteral("/Caf\u00e9.strings"), "composed");
        // In UTF-8 the composed letter is C3 A9 and the decomposed one 65 CC 81, so these are two
        // files unless something on the way normalizes names.
        write(resources + QStringLiteral("/Cafe\u0301.strings"), "decomposed");
        write(support + QStringLiteral("/data.db"), "data");
        // mkfifo fails if the path exists, as do ::link, symlink and bind, so the second pass also
        // depends on the first having cleared these names.
        ASSERT_EQ(mkfifo(native(support + QStringLiteral("/pipe")).constData(), 0600), 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = native(support + QStringLiteral("/socket"));
        // Strictly less leaves room for a closing zero byte, which the zeroed address already
        // holds.
        ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
        memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        // Closing the descriptor leaves the socket's file in the folder, and that entry is what
        // the removal has to deal with.
        close(listening);

        const auto bundleBefore = describe(bundle);
        const auto supportBefore = describe(support);
        const auto documentsBefore = describe(documents);
        const QStringList logsBefore = QDir(logFolder()).entryList(QDir::Files);
        const auto application = TestApp::make(QStringLiteral("bi:com.example.shapes"));
        UnifiedRemover::Items items;
        for (const QString& path : { bundle, support }) {
            const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 8));
            ASSERT_TRUE(item);
            application->list()->addDependencyItem(item, QStringLiteral("Caches"));
            items.push_back(item);
        }
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
        ASSERT_EQ(RemovalTest::runToCompletion(remover, items, nullptr), 1);
        EXPECT_TRUE(remover->getNotRemovedInfo()->empty());

        EXPECT_FALSE(RemovalTest::existsWithoutFollowing(bundle));
        EXPECT_FALSE(RemovalTest::existsWithoutFollowing(support));
        EXPECT_EQ(describe(documents), documentsBefore);
        struct stat sharedStatus { };
        ASSERT_EQ(lstat(native(shared).constData(), &sharedStatus), 0);
        // The count was 2 before the removal. It is 1 in the Trash pass as well, so the trashed
        // shared.txt is a file of its own there and no longer a second name of this one.
        EXPECT_EQ(sharedStatus.st_nlink, 1u);
        QFile sharedFile(shared);
        ASSERT_TRUE(sharedFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(sharedFile.readAll(), QByteArray("two names"));
        if (!permanently) {
            EXPECT_EQ(describe(trash() + QStringLiteral("/Shapes.app")), bundleBefore);
            EXPECT_EQ(describe(trash() + QStringLiteral("/Shapes")), supportBefore);
        }

        // The log may be written after the removal has reported its end, so the run loop is turned
        // for up to ten seconds until there is one more file than before.
        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [&] { return QDir(logFolder()).entryList(QDir::Files).size() == logsBefore.size() + 1; }, 10));
        QString log;
        for (const QString& name : QDir(logFolder()).entryList(QDir::Files)) {
            QFile file(logFolder() + QLatin1Char('/') + name);
            if (!logsBefore.contains(name) && file.open(QIODevice::ReadOnly))
                log = QString::fromUtf8(file.readAll());
        }
        const QString kind = permanently ? QStringLiteral("\"removed\"") : QStringLiteral("\"moved to trash\"");
        EXPECT_TRUE(log.contains(kind)) << log.toStdString();
        // The log writes a slash as a backslash and a slash. The closing quote ends the path, so
        // an entry for something inside the bundle would not match.
        EXPECT_TRUE(log.contains(QStringLiteral("\\/Applications\\/Shapes.app\""))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("\\/Library\\/Application Support\\/Shapes\""))) << log.toStdString();

        Platform::FileManager::defaultManager().removeItemAtPath(trash());
        Platform::FileManager::defaultManager().removeItemAtPath(shared);
    }
}

} // namespace ApplicationShapesTestFile
