/*
 * Runs the temporary-path, random-string and link helpers against the real disk and checks their
 * answers with Qt, regular expressions and lstat. One path helper only invents a name, while the
 * other also makes a folder to hold the named file, so the tests check both the text returned and
 * what is left on disk. The expected parent folder is asked from the platform layer through one
 * small function, so no test hard-codes it. Items created here are not removed afterwards, so the
 * tests rely on starting with a fresh disk.
 */
#include <gtest/gtest.h>

#include "Core/NSFileManagerUtils.h"
#include "Platform/Foundation/FileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sys/stat.h>

namespace FileManagerUtilsTestFile {

namespace {

QString temporaryFolder()
{
    return Platform::FileManager::temporaryDirectory();
}

} // namespace

TEST(FileManagerUtilsTest, TemporaryFilePathsAreFreshRandomNamesInTheUsersTemporaryFolder)
{
    ASSERT_FALSE(temporaryFolder().isEmpty());
    ASSERT_NE(temporaryFolder(), QStringLiteral("/tmp")) << "the sandbox gives a private per-user folder";
    // The extension is passed without its dot: "sh" gives ten characters plus ".sh", and an empty
    // extension must not leave a trailing dot.
    const std::vector<std::pair<QString, QString>> cases {
        { QStringLiteral("sh"), QStringLiteral("^[A-Za-z0-9]{10}\\.sh$") },
        { QStringLiteral("tar.gz"), QStringLiteral("^[A-Za-z0-9]{10}\\.tar\\.gz$") },
        { QString(), QStringLiteral("^[A-Za-z0-9]{10}$") },
    };
    for (const auto& [extension, pattern] : cases) {
        const QString path = NSFileManagerUtils::getTempFilePathWithExt(extension);
        const QFileInfo info(path);
        // A comparison of text: QFileInfo::path() has no trailing slash, so the platform's folder
        // must come without one too.
        EXPECT_EQ(info.path(), temporaryFolder()) << path.toStdString();
        EXPECT_TRUE(QRegularExpression(pattern).match(info.fileName()).hasMatch()) << path.toStdString();
        EXPECT_FALSE(NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path)) << path.toStdString();
    }
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(NSFileManagerUtils::getTempFilePathWithExt(QStringLiteral("txt")));
    // The set drops duplicates, so one repeated name would give 49. With 62 characters in ten
    // places, a repeat by chance is negligible.
    EXPECT_EQ(seen.size(), 50);
}

TEST(FileManagerUtilsTest, RandomStringsUseOnlyTheAlphabet)
{
    // Lengths of zero or less and an empty alphabet all give an empty string. Qt treats null and
    // empty strings as equal here, so either would pass.
    EXPECT_EQ(NSFileManagerUtils::randomStringWithLength(0), QString());
    EXPECT_EQ(NSFileManagerUtils::randomStringWithLength(-3), QString());
    EXPECT_EQ(NSFileManagerUtils::randomStringWithLength(5, QString()), QString());
    const QString text = NSFileManagerUtils::randomStringWithLength(2000, QStringLiteral("ab"));
    EXPECT_EQ(text.size(), 2000);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[ab]+$")).match(text).hasMatch());
    // Both letters are drawn: a fixed index would give one letter only.
    EXPECT_GT(text.count(QLatin1Char('a')), 500);
    // With 2000 fair draws each letter is expected about 1000 times, with a deviation near 22, so
    // the bound of 500 won't fail by bad luck.
    EXPECT_GT(text.count(QLatin1Char('b')), 500);
    const QString alphanumeric = NSFileManagerUtils::randomStringWithLength(64);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{64}$")).match(alphanumeric).hasMatch());
}

TEST(FileManagerUtilsTest, ExistenceCountsDanglingLinksAsFiles)
{
    // QFile::link fails when the link name is already taken, so this folder must not hold links
    // from an earlier run.
    const QString base = QStringLiteral("/tmp/exists");
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/folder")));
    QFile file(base + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/folder"), base + QStringLiteral("/linkToFolder")));
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/file"), base + QStringLiteral("/linkToFile")));
    // The target is never created, which leaves a link pointing at nothing.
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/nowhere"), base + QStringLiteral("/dangling")));

    struct Case {
        const char* name;
        bool exists;
        bool isDirectory;
        bool isLink;
    };
    // Existence is judged on the link itself, but the directory flag follows it: "linkToFolder" is
    // both a link and a directory, while "dangling" exists without being one.
    const std::vector<Case> cases {
        { "folder", true, true, false },
        { "file", true, false, false },
        { "linkToFolder", true, true, true },
        { "linkToFile", true, false, true },
        { "dangling", true, false, true },
        { "missing", false, false, false },
    };
    for (const Case& c : cases) {
        const QString path = base + QLatin1Char('/') + QString::fromUtf8(c.name);
        bool isDirectory = !c.isDirectory; // must be overwritten either way
        EXPECT_EQ(NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path, &isDirectory), c.exists)
            << c.name;
        EXPECT_EQ(isDirectory, c.isDirectory) << c.name;
        EXPECT_EQ(NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path), c.exists) << c.name;
        EXPECT_EQ(NSFileManagerUtils::isFileAtPathSymbolicLink(path), c.isLink) << c.name;
    }
    // Starts as true to show that an empty path clears the flag as well as answering false.
    bool isDirectory = true;
    EXPECT_FALSE(NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(QString(), &isDirectory));
    EXPECT_FALSE(isDirectory);
    EXPECT_FALSE(NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(QString(), nullptr));
    EXPECT_FALSE(NSFileManagerUtils::isFileAtPathSymbolicLink(QString()));
}

TEST(FileManagerUtilsTest, FileNamePathLiesInANewPrivateFolder)
{
    QSet<QString> folders;
    for (int i = 0; i < 20; ++i) {
        const QString path = NSFileManagerUtils::getTempFilePathWithFileName(QStringLiteral("script.sh"));
        ASSERT_FALSE(path.isEmpty());
        const QFileInfo info(path);
        EXPECT_EQ(info.fileName(), QStringLiteral("script.sh"));
        EXPECT_FALSE(info.exists()) << "the file itself is not created";
        const QString folder = info.path();
        EXPECT_EQ(QFileInfo(folder).path(), temporaryFolder());
        EXPECT_TRUE(QDir(folder).isEmpty()) << folder.toStdString();
        struct stat st { };
        // lstat doesn't follow links, so a link to a directory would fail the S_ISDIR check below.
        ASSERT_EQ(lstat(folder.toUtf8().constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask drops the file type bits, leaving the permissions: everything for the owner,
        // nothing for group or others.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder.toStdString();
        folders.insert(folder);
    }
    EXPECT_EQ(folders.size(), 20) << "every call makes a folder of its own";
}

TEST(FileManagerUtilsTest, FileNameThatWouldLeaveItsFolderIsRefused)
{
    for (const char* name : { "", ".", "..", "../escape.sh", "a/b", "/etc/passwd" }) {
        // The listing is taken again for each name and joined into one string, so a visible entry
        // added by the refused call shows up as a difference.
        const QString before = QDir(temporaryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',');
        EXPECT_TRUE(NSFileManagerUtils::getTempFilePathWithFileName(QString::fromUtf8(name)).isNull()) << name;
        EXPECT_EQ(QDir(temporaryFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(','), before)
            << "no folder is left behind for " << name;
    }
}

TEST(FileManagerUtilsTest, MissingTemporaryFolderIsCreated)
{
    const QString folder = temporaryFolder();
    // Deletes the whole temporary folder with its contents, so this test needs one that nothing
    // else is using.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString path = NSFileManagerUtils::getTempFilePathWithFileName(QStringLiteral("x"));
    ASSERT_FALSE(path.isNull());
    // The inner QFileInfo strips "x" from the path, so the check is on the folder made for it,
    // whose missing parent had to be created first.
    EXPECT_TRUE(QFileInfo(QFileInfo(path).path()).isDir());
}

} // namespace FileManagerUtilsTestFile
