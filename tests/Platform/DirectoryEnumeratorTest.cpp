/*
 * Checks the walk through a folder tree, with the sizes, levels, link marks and package marks its
 * entries carry, and the rule that tells a package from a plain folder. Cases build a tree under
 * /tmp/walk or /tmp/packages with writeFile and makeFolder, walk it through allEntries or
 * nextObject, and compare paths relative to the root. They compare whole listings and remove
 * nothing themselves, so the root has to be empty again before each case starts.
 */
#include "Platform/Foundation/DirectoryEnumerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/FilePackages.h"

#include "Platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>

#include <cctype>
#include <string>
#include <unistd.h>

namespace DirectoryEnumeratorTestFile {

namespace {

using Platform::DirectoryEntry;
using Platform::DirectoryEnumerator;
using Platform::FilePackages;
using PlatformTestUtil::writeFile;

// Written without a slash at the end, because the relative paths are cut on the assumption that
// one separator follows the root.
const QString Root = QStringLiteral("/tmp/walk");

// Cuts the root and one slash off each path: /tmp/walk has 9 characters, so /tmp/walk/sub/empty
// from position 10 on is sub/empty. The map sorts its keys, so expected lists are written in
// sorted order, whatever order the walk had.
QMap<QString, DirectoryEntry> entriesByRelativePath(
    const QString& root, unsigned options = DirectoryEnumerator::NoOptions)
{
    QMap<QString, DirectoryEntry> byPath;
    for (const DirectoryEntry& entry : DirectoryEnumerator::allEntries(root, options))
        byPath.insert(entry.path.mid(root.size() + 1), entry);
    return byPath;
}

// Returns void because a failing ASSERT leaves the function without a value.
void makeFolder(const QString& path)
{
    ASSERT_TRUE(Platform::FileManager::defaultManager().createDirectoryAtPath(path, true));
}

TEST(DirectoryEnumeratorTest, ListsEveryEntryOnceWithLevelsAndValues)
{
    ASSERT_TRUE(writeFile(Root + "/a.txt", QByteArray(5000, 'x')));
    ASSERT_TRUE(writeFile(Root + "/.hidden", "h"));
    ASSERT_TRUE(writeFile(Root + "/sub/deeper/b.txt", "b"));
    makeFolder(Root + "/sub/empty");

    const auto entries = entriesByRelativePath(Root);
    EXPECT_EQ(
        entries.keys(), (QList<QString> { ".hidden", "a.txt", "sub", "sub/deeper", "sub/deeper/b.txt", "sub/empty" }));
    // Levels count from 1 for the root's direct children; the root itself is not among the
    // entries.
    EXPECT_EQ(entries["a.txt"].level, 1);
    EXPECT_EQ(entries["sub/deeper"].level, 2);
    EXPECT_EQ(entries["sub/deeper/b.txt"].level, 3);
    EXPECT_TRUE(entries[".hidden"].values.isHidden);
    EXPECT_EQ(entries["a.txt"].name, QStringLiteral("a.txt"));

    const DirectoryEntry& file = entries["a.txt"];
    EXPECT_TRUE(file.values.isRegularFile);
    EXPECT_EQ(file.values.fileSize, 5000u);
    EXPECT_GE(file.values.totalAllocatedSize, 5000u);
    // Space is counted in units of 512 bytes. The 5000 bytes do not fill a whole number of them,
    // so the allocated size is at least 10 units, or 5120.
    EXPECT_EQ(file.values.totalAllocatedSize % 512, 0u);
    EXPECT_EQ(file.values.totalAllocatedSize,
        Platform::FileManager::defaultManager().resourceValues(file.path).totalAllocatedSize);

    // A folder with subfolders still counts one link, as on the Mac.
    EXPECT_TRUE(entries["sub"].values.isDirectory);
    // Many file systems count a folder's own entry, its name in the parent and each subfolder's
    // way back as links, which would give 4 for sub with its two subfolders.
    EXPECT_EQ(entries["sub"].values.linkCount, 1u);
}

TEST(DirectoryEnumeratorTest, NeverFollowsSymbolicLinks)
{
    // This file lies outside the root, so following toFolder would show up as an extra
    // toFolder/secret.txt in the listing.
    ASSERT_TRUE(writeFile("/tmp/outside/secret.txt", "s"));
    ASSERT_TRUE(writeFile(Root + "/file.txt", "f"));
    auto& files = Platform::FileManager::defaultManager();
    ASSERT_TRUE(files.createSymbolicLinkAtPath(Root + "/toFolder", "/tmp/outside"));
    ASSERT_TRUE(files.createSymbolicLinkAtPath(Root + "/toFile", Root + "/file.txt"));
    ASSERT_TRUE(files.createSymbolicLinkAtPath(Root + "/dangling", "/tmp/nowhere"));

    const auto entries = entriesByRelativePath(Root);
    EXPECT_EQ(entries.keys(), (QList<QString> { "dangling", "file.txt", "toFile", "toFolder" }));
    for (const QString& link : { QStringLiteral("dangling"), QStringLiteral("toFile"), QStringLiteral("toFolder") }) {
        SCOPED_TRACE(link.toStdString());
        EXPECT_TRUE(entries[link].values.isSymbolicLink);
        EXPECT_TRUE(entries[link].isAlias);
        // The values describe the link and not its target: toFolder leads to a folder and is still
        // no directory. That is also why the dangling link can be listed like the others.
        EXPECT_FALSE(entries[link].values.isDirectory);
    }
    EXPECT_FALSE(entries["file.txt"].isAlias);

    // A root that is itself a link is not walked either.
    EXPECT_TRUE(DirectoryEnumerator::allEntries(Root + "/toFolder").empty());
}

TEST(DirectoryEnumeratorTest, CountsAHardLinkedFileOnce)
{
    ASSERT_TRUE(writeFile(Root + "/one/data.bin", QByteArray(8192, 'd')));
    makeFolder(Root + "/two");
    // Gives the same file a second name in the other folder, without copying its data.
    ASSERT_EQ(::link(QString(Root + "/one/data.bin").toUtf8().constData(),
                  QString(Root + "/two/data.bin").toUtf8().constData()),
        0);
    ASSERT_TRUE(writeFile(Root + "/plain.bin", QByteArray(4096, 'p')));

    uint64_t counted = 0;
    int repeats = 0;
    for (const DirectoryEntry& entry : DirectoryEnumerator::allEntries(Root)) {
        // The second name met for a file must add nothing here. Which of the two comes first
        // depends on the walk, so the case counts the repeats and does not say which entry is one.
        counted += entry.countedAllocatedSize();
        repeats += entry.isRepeatedHardLink ? 1 : 0;
        if (entry.name == QStringLiteral("data.bin")) {
            EXPECT_EQ(entry.values.linkCount, 2u);
        }
    }
    EXPECT_EQ(repeats, 1);
    const auto& files = Platform::FileManager::defaultManager();
    // Five entries are walked but four sizes are summed: the two folders, data.bin once and
    // plain.bin. The size of data.bin is the same under either name.
    const uint64_t expected = files.resourceValues(Root + "/one").totalAllocatedSize
        + files.resourceValues(Root + "/two").totalAllocatedSize
        + files.resourceValues(Root + "/one/data.bin").totalAllocatedSize
        + files.resourceValues(Root + "/plain.bin").totalAllocatedSize;
    EXPECT_EQ(counted, expected);

    // Each walk starts afresh.
    int repeatsOfSubwalk = 0;
    // This walk meets data.bin once, so it is no repeat, although the file still has two links and
    // the earlier walk saw both.
    for (const DirectoryEntry& entry : DirectoryEnumerator::allEntries(Root + "/two"))
        repeatsOfSubwalk += entry.isRepeatedHardLink ? 1 : 0;
    EXPECT_EQ(repeatsOfSubwalk, 0);
}

TEST(DirectoryEnumeratorTest, PackagesAreReportedAndOptionallyNotEntered)
{
    ASSERT_TRUE(writeFile(Root + "/Tool.app/Contents/Info.plist", "<plist/>"));
    ASSERT_TRUE(writeFile(Root + "/Marked/inside.txt", "i"));
    // A null error means success. Marked has no extension, so the mark alone makes it a package.
    ASSERT_TRUE(FilePackages::setPackageMark(Root + "/Marked", true).isNull());
    ASSERT_TRUE(writeFile(Root + "/Plain/inside.txt", "i"));

    const auto all = entriesByRelativePath(Root);
    EXPECT_TRUE(all["Tool.app"].isPackage);
    EXPECT_TRUE(all["Marked"].isPackage);
    EXPECT_FALSE(all["Plain"].isPackage);
    EXPECT_TRUE(all.contains("Tool.app/Contents/Info.plist"));

    const auto skipping = entriesByRelativePath(Root, DirectoryEnumerator::SkipsPackageDescendants);
    // A package is still listed itself; just what lies inside it is left out. Plain is an ordinary
    // folder and is entered as before.
    EXPECT_EQ(skipping.keys(), (QList<QString> { "Marked", "Plain", "Plain/inside.txt", "Tool.app" }));
}

TEST(DirectoryEnumeratorTest, SkipDescendantsLeavesTheLastFolderOut)
{
    ASSERT_TRUE(writeFile(Root + "/skip/x.txt", "x"));
    ASSERT_TRUE(writeFile(Root + "/keep/y.txt", "y"));
    DirectoryEnumerator enumerator(Root);
    QStringList seen;
    while (auto entry = enumerator.nextObject()) {
        seen << entry->path.mid(Root.size() + 1);
        // The call has to come right after the folder was returned, since it concerns the last
        // entry given. One step later the walk could already be inside skip and x.txt would be
        // seen.
        if (entry->name == QStringLiteral("skip"))
            enumerator.skipDescendants();
    }
    seen.sort();
    EXPECT_EQ(seen, (QStringList { "keep", "keep/y.txt", "skip" }));
}

TEST(DirectoryEnumeratorTest, ErrorsGoToTheHandlerAndTheWalkGoesOn)
{
    ASSERT_TRUE(writeFile(Root + "/locked/hidden.txt", "h"));
    ASSERT_TRUE(writeFile(Root + "/open/seen.txt", "s"));
    // Mode 0 takes away the right to list the folder, so for an ordinary user the walk fails
    // there.
    ASSERT_EQ(::chmod(QString(Root + "/locked").toUtf8().constData(), 0), 0);

    QStringList failedPaths;
    // The handler returns true to let the walk go on after an error. Nothing between the two chmod
    // calls may leave the case early, or the folder would stay locked.
    const auto entries = DirectoryEnumerator::allEntries(
        Root, DirectoryEnumerator::NoOptions, [&](const QString& path, const Platform::Error& error) {
            EXPECT_FALSE(error.isNull());
            failedPaths << path;
            return true;
        });
    ::chmod(QString(Root + "/locked").toUtf8().constData(), 0755);
    EXPECT_EQ(failedPaths, QStringList { Root + "/locked" });
    QStringList names;
    for (const auto& entry : entries)
        names << entry.name;
    names.sort();
    // The locked folder is listed, as its parent can be read; only hidden.txt inside it is absent.
    EXPECT_EQ(names, (QStringList { "locked", "open", "seen.txt" }));
}

TEST(DirectoryEnumeratorTest, AMissingRootIsReportedAndGivesNothing)
{
    QStringList failedPaths;
    const auto entries = DirectoryEnumerator::allEntries(QStringLiteral("/tmp/missing"), DirectoryEnumerator::NoOptions,
        [&](const QString& path, const Platform::Error&) {
            failedPaths << path;
            return true;
        });
    EXPECT_TRUE(entries.empty());
    // The root's own path goes to the handler, exactly once, so a caller can tell a missing root
    // from an empty one.
    EXPECT_EQ(failedPaths, QStringList { "/tmp/missing" });
}

struct PackageCase {
    const char* name;
    // True makes a folder at the path, false a plain file.
    bool makeFolder;
    bool expected;
};

// GoogleTest finds this function through the type's namespace and uses it to show the parameter,
// for example as "Tool.app (a folder)".
void PrintTo(const PackageCase& packageCase, std::ostream* out)
{
    *out << packageCase.name << (packageCase.makeFolder ? " (a folder)" : " (a file)");
}

class FilePackagesTest : public testing::TestWithParam<PackageCase> { };

TEST_P(FilePackagesTest, DecidesByFolderAndExtension)
{
    const PackageCase& current = GetParam();
    const QString path = QStringLiteral("/tmp/packages/") + QString::fromUtf8(current.name);
    if (current.makeFolder)
        makeFolder(path);
    else
        ASSERT_TRUE(writeFile(path, "flat"));
    EXPECT_EQ(FilePackages::isFilePackageAtPath(path), current.expected);
}

// The last extension decides, ignoring case: Tool.APP is a package, Tool.app.backup is not. A name
// that is only an extension, .app, or has none, app, does not count, and neither does a plain file
// such as Installer.pkg.
INSTANTIATE_TEST_SUITE_P(Cases, FilePackagesTest,
    testing::Values(PackageCase { "Tool.app", true, true }, PackageCase { "Tool.APP", true, true },
        PackageCase { "Pane.prefpane", true, true }, PackageCase { "Driver.kext", true, true },
        PackageCase { "Notes.rtfd", true, true }, PackageCase { "Installer.pkg", false, false },
        PackageCase { ".app", true, false }, PackageCase { "app", true, false },
        PackageCase { "Tool.app.backup", true, false }, PackageCase { "Folder", true, false }),
    [](const testing::TestParamInfo<PackageCase>& info) {
        // Test names may hold only letters, digits and underscores, and must differ from each
        // other. Tool.app.backup becomes Tool_app_backup_folder, and .app becomes _app_folder,
        // distinct from app_folder. The cast is needed because isalnum is undefined for negative
        // values.
        std::string name;
        for (const char c : std::string(info.param.name))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name + (info.param.makeFolder ? "_folder" : "_file");
    });

TEST(FilePackagesMarkTest, MarkMakesAndUnmakesAPackage)
{
    makeFolder(QStringLiteral("/tmp/packages/Custom"));
    const QString path = QStringLiteral("/tmp/packages/Custom");
    // Custom has no extension, so whatever changes in the answers below comes from the mark.
    EXPECT_FALSE(FilePackages::isFilePackageAtPath(path));
    ASSERT_TRUE(FilePackages::setPackageMark(path, true).isNull());
    EXPECT_TRUE(FilePackages::isFilePackageAtPath(path));
    ASSERT_TRUE(FilePackages::setPackageMark(path, false).isNull());
    EXPECT_FALSE(FilePackages::isFilePackageAtPath(path));
    // Clearing an absent mark is not a failure; marking a missing folder is.
    EXPECT_TRUE(FilePackages::setPackageMark(path, false).isNull());
    EXPECT_FALSE(FilePackages::setPackageMark(QStringLiteral("/tmp/packages/none"), true).isNull());
}

TEST(FilePackagesMarkTest, ALinkToAPackageIsNoPackage)
{
    makeFolder(QStringLiteral("/tmp/packages/Real.app"));
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(
        QStringLiteral("/tmp/packages/Link.app"), QStringLiteral("/tmp/packages/Real.app")));
    EXPECT_TRUE(FilePackages::isFilePackageAtPath(QStringLiteral("/tmp/packages/Real.app")));
    // The link has a package's name and leads to a package, yet the answer is no, because the link
    // itself is looked at, as in the walk.
    EXPECT_FALSE(FilePackages::isFilePackageAtPath(QStringLiteral("/tmp/packages/Link.app")));
}

} // namespace

} // namespace DirectoryEnumeratorTestFile
