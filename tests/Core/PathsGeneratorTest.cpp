/*
 * Checks the folder paths built from the user's name, the joining of path parts, tilde expansion,
 * the trash test and the application's own support folder. Expected paths start from the name in
 * the password database, placed below /Users. Most checks only compare texts, but the last test
 * creates a real folder, so it needs a writable home in which that folder does not exist yet.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"

#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace PathsGeneratorTestFile {

namespace {

// Looks the user up by real user id, so environment variables such as USER have no say. The entry
// lies in storage that a later lookup may overwrite, so the name is copied at once. Without an
// entry the result is null, and the test stops at its check for an empty name.
QString passwordDatabaseName()
{
    const passwd* entry = getpwuid(getuid());
    return entry ? QString::fromUtf8(entry->pw_name) : QString();
}

} // namespace

TEST(PathsGeneratorTest, NamesTheUsersFoldersBelowTheRealHome)
{
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    const QString name = passwordDatabaseName();
    ASSERT_FALSE(name.isEmpty());
    const QString home = QStringLiteral("/Users/") + name;

    EXPECT_EQ(paths.userName(), name);
    EXPECT_EQ(paths.getHomeDirectory(), home);
    EXPECT_EQ(paths.buildUserApplicationsDirectory(), home + QStringLiteral("/Applications"));
    EXPECT_EQ(paths.buildUserDownloadsDirectory(), home + QStringLiteral("/Downloads"));
    EXPECT_EQ(paths.buildUserLibraryDirectory(), home + QStringLiteral("/Library"));
    EXPECT_EQ(paths.buildTrashDirectory(), home + QStringLiteral("/.Trash"));
    EXPECT_EQ(paths.buildUserApplicationSupportDirectory(), home + QStringLiteral("/Library/Application Support"));
    // Equal addresses show that both calls give the same shared object.
    EXPECT_EQ(&PathsGenerator::GetInstance(), &paths);
}

TEST(PathsGeneratorTest, JoinsWithExactlyOneSlash)
{
    // Slashes at the seam shrink to one, however many either side brings. An empty part adds no
    // slash: "/Users/a" gains none at its end, and "Library" with an empty base stays relative.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases {
        { "/Users/a", "Library", "/Users/a/Library" },
        { "/Users/a", "/Library", "/Users/a/Library" },
        { "/Users/a/", "/Library", "/Users/a/Library" },
        { "/Users/a//", "//Library", "/Users/a/Library" },
        { "/", "Users", "/Users" },
        { "/", "/Users", "/Users" },
        { "/Users/a", "", "/Users/a" },
        { "", "Library", "Library" },
    };
    for (const auto& [base, component, joined] : cases)
        EXPECT_EQ(
            PathsGenerator::joinPath(QString::fromUtf8(base), QString::fromUtf8(component)), QString::fromUtf8(joined))
            << base << " + " << component;
}

TEST(PathsGeneratorTest, ExpandsOnlyALeadingTildeSlash)
{
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    const QString home = paths.getHomeDirectory();
    // Only "~/" at the very start is replaced. A lone "~" and "~root/x" stay as they are, while
    // "~/" gives the home folder with no slash left at its end.
    const std::vector<std::pair<QString, QString>> cases {
        { QStringLiteral("~/Library/Caches"), home + QStringLiteral("/Library/Caches") },
        { QStringLiteral("~/"), home },
        { QStringLiteral("~//x"), home + QStringLiteral("/x") },
        { QStringLiteral("~"), QStringLiteral("~") },
        { QStringLiteral("~root/x"), QStringLiteral("~root/x") },
        { QStringLiteral("/tmp/~/x"), QStringLiteral("/tmp/~/x") },
        { QStringLiteral("Library/~/x"), QStringLiteral("Library/~/x") },
        { QString(), QString() },
    };
    for (const auto& [path, expanded] : cases)
        EXPECT_EQ(paths.expandTildeInPath(path), expanded) << path.toStdString();
}

TEST(PathsGeneratorTest, PathInTrashMeansStrictlyInsideIt)
{
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    const QString trash = paths.buildTrashDirectory();
    // The trash folder itself does not count as inside. The fourth row becomes ".TrashOther/file",
    // which shares the beginning of the text but not the folder, so a bare prefix test would get
    // it wrong.
    const std::vector<std::pair<QString, bool>> cases {
        { trash + QStringLiteral("/Notes.app"), true },
        { trash + QStringLiteral("/Folder/file.txt"), true },
        { trash, false },
        { trash + QStringLiteral("Other/file"), false },
        { paths.getHomeDirectory() + QStringLiteral("/Library"), false },
        { QStringLiteral("/.Trash/file"), false },
        { QString(), false },
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(paths.pathInTrash(path), inside) << path.toStdString();
}

TEST(PathsGeneratorTest, OwnApplicationSupportFolderIsNamedAfterTheBundle)
{
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    const QString own = paths.getHomeDirectory() + QStringLiteral("/Library/Application Support/com.oruvex.Brisko-Pro");
    EXPECT_EQ(paths.buildApplicationFolderPathInApplicationSupport(), own);
    // Has to come before the next call, which creates this folder as the parent of Removed. A
    // folder left by an earlier run would fail it as well.
    EXPECT_FALSE(QFileInfo::exists(own)) << "asking for the path creates nothing";

    EXPECT_EQ(
        paths.buildFolderInApplicationSupportWithName(QStringLiteral("Removed")), own + QStringLiteral("/Removed"));
    EXPECT_TRUE(QFileInfo(own + QStringLiteral("/Removed")).isDir());
    EXPECT_EQ(
        paths.buildFolderInApplicationSupportWithName(QStringLiteral("Removed")), own + QStringLiteral("/Removed"))
        << "an existing folder is fine";
}

} // namespace PathsGeneratorTestFile
