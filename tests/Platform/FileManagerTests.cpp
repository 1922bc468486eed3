/*
 * Checks FileManager against a real file tree: the values it reads for an entry, links, creating,
 * removing and moving, folder listings and display names. Tests build their entries with
 * writeFile, QDir and system calls, act through the shared manager, then compare with stat or with
 * the content left behind. Two rules recur: a link is treated as an entry of its own except where
 * existence is asked, and a failure reports its errno through the Error argument. Paths are fixed
 * and several tests leave entries behind, so they expect a fresh tree at the start.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/FileManager.h"
#include "PlatformTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace FileManagerTestsFile {

using Platform::Error;
using Platform::FileManager;
using PlatformTestUtil::readFile;
using PlatformTestUtil::writeFile;

namespace {

FileManager& fm()
{
    return FileManager::defaultManager();
}

// Turns a path into the bytes system calls take. The pointer from constData() lives only as long
// as the array, so callers use it within the same expression.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

const QString kRoot = QStringLiteral("/Users/Shared/fm");

} // namespace

TEST(FileManager, FolderWithSubfoldersReadsOneLink)
{
    ASSERT_TRUE(QDir().mkpath(kRoot + "/Folder/a/x"));
    ASSERT_TRUE(QDir().mkpath(kRoot + "/Folder/b"));
    const auto values = fm().resourceValues(kRoot + "/Folder");
    EXPECT_TRUE(values.exists);
    EXPECT_TRUE(values.isDirectory);
    // Many Linux file systems would count 4 here: the folder's name, its own "." and the ".." of a
    // and b. The manager reports 1 for a folder all the same, so a count above 1 can be read as a
    // sign of hard links.
    EXPECT_EQ(values.linkCount, 1u);
}

TEST(FileManager, HardLinkedFileReadsItsLinkCount)
{
    ASSERT_TRUE(writeFile(kRoot + "/one", "content"));
    const auto single = fm().resourceValues(kRoot + "/one");
    EXPECT_EQ(single.linkCount, 1u);
    ASSERT_EQ(::link(native(kRoot + "/one").constData(), native(kRoot + "/two").constData()), 0);
    const auto linked = fm().resourceValues(kRoot + "/one");
    EXPECT_EQ(linked.linkCount, 2u);
    // Both names lead to the same inode, which is how two paths can be recognised as one file.
    EXPECT_EQ(linked.inode, fm().resourceValues(kRoot + "/two").inode);
}

TEST(FileManager, SizesMatchTheFileSystem)
{
    ASSERT_TRUE(writeFile(kRoot + "/sized", QByteArray(10000, 'x')));
    struct stat st { };
    ASSERT_EQ(::stat(native(kRoot + "/sized").constData(), &st), 0);
    const auto values = fm().resourceValues(kRoot + "/sized");
    EXPECT_TRUE(values.isRegularFile);
    EXPECT_EQ(values.fileSize, 10000u);
    // st_blocks counts units of 512 bytes whatever the block size of the file system. With blocks
    // of 4096 bytes, 10000 bytes take 3 blocks, which is 24 units or 12288 bytes.
    EXPECT_EQ(values.totalAllocatedSize, uint64_t(st.st_blocks) * 512);
    EXPECT_GT(values.totalAllocatedSize, 0u);
    EXPECT_EQ(values.inode, uint64_t(st.st_ino));
}

TEST(FileManager, TheDeviceIsTheNumberStatGives)
{
    // Anonymous file systems (tmpfs, overlays) get minor numbers past 255
    // once many are mounted; disks have a major number.
    const std::pair<uint32_t, uint32_t> devices[]
        = { { 0, 42 }, { 0, 256 }, { 0, 1048575 }, { 254, 0 }, { 8, 17 }, { 4095, 255 }, { 4096, 256 } };
    // The names major and minor are also macros of sys/sysmacros.h, but they take an argument and
    // so expand only before an opening parenthesis.
    for (const auto& [major, minor] : devices) {
        SCOPED_TRACE(std::to_string(major) + ":" + std::to_string(minor));
        // A structure filled by hand lets the conversion be tested with device numbers that this
        // machine need not have.
        struct statx stx { };
        stx.stx_mode = S_IFREG | 0644;
        stx.stx_dev_major = major;
        stx.stx_dev_minor = minor;
        EXPECT_EQ(
            FileManager::resourceValuesFromStatx(stx, QStringLiteral("file")).device, uint64_t(makedev(major, minor)));
    }
    // The test's own program lies on a disk outside the Mac's tree.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    for (const QString& path : { kRoot, program }) {
        SCOPED_TRACE(path.toStdString());
        // stat below needs the folder to exist, and no earlier step of this test creates it.
        ASSERT_TRUE(QDir().mkpath(kRoot));
        struct stat st { };
        ASSERT_EQ(::stat(native(path).constData(), &st), 0);
        EXPECT_EQ(fm().resourceValues(path).device, uint64_t(st.st_dev));
    }
}

TEST(FileManager, DatesArePresent)
{
    // Two seconds of slack on either side, because the kernel may stamp files from a coarser clock
    // that runs slightly behind the one read here.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_TRUE(writeFile(kRoot + "/dated", "x"));
    const auto values = fm().resourceValues(kRoot + "/dated");
    for (const QDateTime& date : { values.creationDate, values.contentModificationDate,
             values.attributeModificationDate, values.contentAccessDate }) {
        EXPECT_TRUE(date.isValid());
        EXPECT_GE(date, before);
        EXPECT_LE(date, QDateTime::currentDateTimeUtc().addSecs(2));
    }
}

TEST(FileManager, SymbolicLinksAreSeenAsLinks)
{
    ASSERT_TRUE(QDir().mkpath(kRoot + "/target-folder"));
    ASSERT_TRUE(writeFile(kRoot + "/target-file", "x"));
    struct Case {
        const char* name;
        const char* destination;
        bool followedExists;
        bool followedIsDirectory;
    };
    // The destinations are relative: they must be read back exactly as written, yet resolve from
    // the folder of the link when followed.
    const std::vector<Case> cases {
        { "to-folder", "target-folder", true, true },
        { "to-file", "target-file", true, false },
        { "dangling", "nowhere", false, false },
    };
    for (const Case& c : cases) {
        const QString link = kRoot + "/" + c.name;
        Error error;
        ASSERT_TRUE(fm().createSymbolicLinkAtPath(link, QString::fromLatin1(c.destination), &error)) << c.name;
        EXPECT_TRUE(fm().isSymbolicLinkAtPath(link)) << c.name;
        EXPECT_EQ(fm().destinationOfSymbolicLinkAtPath(link), QString::fromLatin1(c.destination)) << c.name;
        // Resource values describe the link itself, so even a dangling one exists and a link to a
        // folder is no directory. fileExistsAtPath below follows it instead.
        const auto values = fm().resourceValues(link);
        EXPECT_TRUE(values.exists) << c.name;
        EXPECT_TRUE(values.isSymbolicLink) << c.name;
        EXPECT_FALSE(values.isDirectory) << c.name;
        EXPECT_FALSE(values.isRegularFile) << c.name;
        // Starts as the opposite of the expected answer, so the check passes only if the call
        // writes the value, also for a dangling link.
        bool isDirectory = !c.followedIsDirectory;
        EXPECT_EQ(fm().fileExistsAtPath(link, &isDirectory), c.followedExists) << c.name;
        EXPECT_EQ(isDirectory, c.followedIsDirectory) << c.name;
    }
    EXPECT_FALSE(fm().isSymbolicLinkAtPath(kRoot + "/target-file"));
    Error error;
    EXPECT_TRUE(fm().destinationOfSymbolicLinkAtPath(kRoot + "/target-file", &error).isEmpty());
    // The errno readlink gives for an entry that is not a link.
    EXPECT_EQ(error.code(), EINVAL);
}

TEST(FileManager, MissingEntryHasNoValues)
{
    Error error;
    const auto values = fm().resourceValues(kRoot + "/none", &error);
    EXPECT_FALSE(values.exists);
    EXPECT_EQ(error.code(), ENOENT);
    EXPECT_FALSE(fm().fileExistsAtPath(kRoot + "/none"));
    EXPECT_FALSE(fm().fileExistsAtPath(QString()));
}

TEST(FileManager, CreateDirectoryWithIntermediates)
{
    Error error;
    EXPECT_TRUE(fm().createDirectoryAtPath(kRoot + "/a/b/c", true, &error))
        << error.localizedDescription().toStdString();
    bool isDirectory = false;
    EXPECT_TRUE(fm().fileExistsAtPath(kRoot + "/a/b/c", &isDirectory));
    EXPECT_TRUE(isDirectory);
    EXPECT_TRUE(fm().createDirectoryAtPath(kRoot + "/a/b/c", true)) << "an existing folder is no failure";

    // Without intermediates the parent must exist, and the folder must not.
    error = {};
    EXPECT_FALSE(fm().createDirectoryAtPath(kRoot + "/x/y", false, &error));
    EXPECT_EQ(error.code(), ENOENT);
    error = {};
    EXPECT_FALSE(fm().createDirectoryAtPath(kRoot + "/a/b/c", false, &error));
    EXPECT_EQ(error.code(), EEXIST);
}

TEST(FileManager, CreateDirectoryFailsWhenAFileIsInTheWay)
{
    ASSERT_TRUE(writeFile(kRoot + "/blocker", "x"));
    // The second path lies two levels below the file, and neither level exists. The error must
    // still name the file in the way and not the folder asked for.
    for (const QString& path : { kRoot + "/blocker", kRoot + "/blocker/sub/deeper" }) {
        Error error;
        EXPECT_FALSE(fm().createDirectoryAtPath(path, true, &error)) << path.toStdString();
        EXPECT_EQ(error.domain(), Error::PosixDomain);
        // Which code arrives depends on the step that fails: making a folder over a file gives
        // EEXIST, going below one gives ENOTDIR.
        EXPECT_TRUE(error.code() == ENOTDIR || error.code() == EEXIST) << error.code();
        EXPECT_EQ(error.userInfo().value(Error::FilePathKey).toString(), kRoot + "/blocker");
    }
    EXPECT_EQ(readFile(kRoot + "/blocker"), "x");
}

TEST(FileManager, RemoveTreeNeverFollowsLinksOutOfIt)
{
    // Precious content elsewhere, reachable through links inside the tree.
    const QString elsewhere = QStringLiteral("/Users/Shared/precious");
    ASSERT_TRUE(writeFile(elsewhere + "/keep.txt", "keep"));
    ASSERT_TRUE(writeFile(elsewhere + "/sub/deep.txt", "deep"));
    const QString tree = kRoot + "/Doomed.app";
    ASSERT_TRUE(writeFile(tree + "/Contents/Info.plist", "x"));
    ASSERT_TRUE(writeFile(tree + "/Contents/Resources/a/b/c.txt", "x"));
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(tree + "/Contents/Resources/link-to-folder", elsewhere));
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(tree + "/link-to-file", elsewhere + "/keep.txt"));
    // The target does not exist, so a removal that tried to follow the link would fail here.
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(tree + "/dangling", "/nowhere"));

    Error error;
    EXPECT_TRUE(fm().removeItemAtPath(tree, &error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(fm().resourceValues(tree).exists);
    EXPECT_EQ(readFile(elsewhere + "/keep.txt"), "keep");
    EXPECT_EQ(readFile(elsewhere + "/sub/deep.txt"), "deep");
}

TEST(FileManager, RemoveLinkToFolderRemovesOnlyTheLink)
{
    // Also when the caller writes the link with a trailing slash.
    const QString elsewhere = QStringLiteral("/Users/Shared/precious");
    ASSERT_TRUE(writeFile(elsewhere + "/keep.txt", "keep"));
    // To the system a trailing slash means following the link to its folder, so the slashes must
    // be taken off before any call. Otherwise removal would reach the precious folder.
    for (const QString& spelling : { kRoot + "/link", kRoot + "/link/", kRoot + "/link//" }) {
        ASSERT_TRUE(QDir().mkpath(kRoot));
        ASSERT_TRUE(fm().createSymbolicLinkAtPath(kRoot + "/link", elsewhere));
        EXPECT_TRUE(fm().isSymbolicLinkAtPath(spelling)) << spelling.toStdString();
        EXPECT_TRUE(fm().resourceValues(spelling).isSymbolicLink) << spelling.toStdString();
        Error error;
        EXPECT_TRUE(fm().removeItemAtPath(spelling, &error)) << spelling.toStdString();
        EXPECT_FALSE(fm().isSymbolicLinkAtPath(kRoot + "/link")) << spelling.toStdString();
        EXPECT_EQ(readFile(elsewhere + "/keep.txt"), "keep") << spelling.toStdString();
    }
}

TEST(FileManager, RemoveOfATreeWithAFolderThatMayNotBeReadFailsForWantOfPermission)
{
    // As applications leave them: a folder of their support files closed
    // to everyone, or one that may be searched and written but not listed.
    for (const mode_t mode : { mode_t(0000), mode_t(0300) }) {
        const QString tree = kRoot + "/Support";
        const QString closed = tree + "/Closed";
        ASSERT_TRUE(writeFile(closed + "/secret.txt", "s"));
        ASSERT_EQ(chmod(native(closed).constData(), mode), 0);
        Error error;
        EXPECT_FALSE(fm().removeItemAtPath(tree, &error)) << mode;
        EXPECT_EQ(error.code(), EACCES) << mode << " " << error.localizedDescription().toStdString();
        // Permission returns before the content is read, and the tree can then be removed to make
        // way for the next mode.
        ASSERT_EQ(chmod(native(closed).constData(), 0700), 0);
        EXPECT_EQ(readFile(closed + "/secret.txt"), "s") << mode;
        EXPECT_TRUE(fm().removeItemAtPath(tree));
    }
}

TEST(FileManager, RemoveReportsWhatIsMissingAndRefusesTheRoot)
{
    Error error;
    EXPECT_FALSE(fm().removeItemAtPath(kRoot + "/none", &error));
    EXPECT_EQ(error.code(), ENOENT);
    error = {};
    EXPECT_FALSE(fm().removeItemAtPath(QStringLiteral("/"), &error));
    // Only some error is asked for, not a certain code.
    EXPECT_FALSE(error.isNull());
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/Applications")));
}

TEST(FileManager, MoveRefusesToOverwrite)
{
    ASSERT_TRUE(writeFile(kRoot + "/source", "source"));
    ASSERT_TRUE(writeFile(kRoot + "/taken", "taken"));
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(kRoot + "/dangling", "/nowhere"));
    // A dangling link also occupies its name. Asking fileExistsAtPath would call it free, as that
    // follows the link, so the refusal must look at the entry itself.
    for (const QString& destination : { kRoot + "/taken", kRoot + "/dangling" }) {
        Error error;
        EXPECT_FALSE(fm().moveItemAtPath(kRoot + "/source", destination, &error)) << destination.toStdString();
        EXPECT_EQ(error.code(), EEXIST);
    }
    EXPECT_EQ(readFile(kRoot + "/taken"), "taken");
    EXPECT_EQ(readFile(kRoot + "/source"), "source");

    Error error;
    EXPECT_TRUE(fm().moveItemAtPath(kRoot + "/source", kRoot + "/moved", &error))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(readFile(kRoot + "/moved"), "source");
    EXPECT_FALSE(fm().fileExistsAtPath(kRoot + "/source"));
}

TEST(FileManager, ListedEntriesTellTheKindOfEachEntry)
{
    using Kind = Platform::ListedEntry::Kind;
    ASSERT_TRUE(writeFile(kRoot + "/kinds/file", "x"));
    ASSERT_TRUE(QDir().mkpath(kRoot + "/kinds/folder"));
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(kRoot + "/kinds/link", kRoot + "/kinds/folder"));
    // A named pipe is neither file, folder nor link and stands for the remaining kinds.
    ASSERT_EQ(mkfifo(QFile::encodeName(kRoot + "/kinds/pipe").constData(), 0600), 0);
    const std::vector<Platform::ListedEntry> entries = fm().listedEntriesOfDirectoryAtPath(kRoot + "/kinds");
    QStringList names;
    std::vector<Kind> kinds;
    for (const Platform::ListedEntry& entry : entries) {
        names << entry.name;
        kinds.push_back(entry.kind);
    }
    // The same names in the same order as the plain listing.
    EXPECT_EQ(names, fm().contentsOfDirectoryAtPath(kRoot + "/kinds"));
    EXPECT_EQ(names, (QStringList { "file", "folder", "link", "pipe" }));
    EXPECT_EQ(kinds, (std::vector<Kind> { Kind::File, Kind::Folder, Kind::SymbolicLink, Kind::Other }));

    Error error;
    EXPECT_TRUE(fm().listedEntriesOfDirectoryAtPath(kRoot + "/none", &error).empty());
    EXPECT_EQ(error.code(), ENOENT);
}

TEST(FileManager, ListingsReadEveryEntryOfALargeFolderAndNest)
{
    // Far more entries than one read of the folder brings, with names of
    // every length up to the longest.
    QStringList expected;
    for (int index = 0; index < 3000; ++index) {
        // The number and dash take 5 characters and n fills the rest. Index 7 becomes "0007-"
        // padded to 11 characters, and index 249 gives the longest name, 253. The leading number
        // keeps all names distinct.
        const QString name
            = QStringLiteral("%1-").arg(index, 4, 10, QLatin1Char('0')).leftJustified(4 + index % 250, 'n');
        ASSERT_TRUE(writeFile(kRoot + "/large/" + name, ""));
        expected << name;
    }
    ASSERT_TRUE(QDir().mkpath(kRoot + "/large/inner/a"));
    ASSERT_TRUE(QDir().mkpath(kRoot + "/large/inner/b"));
    expected << "inner";
    // The listing is expected in the order QStringList::sort gives, by character code and not by
    // language.
    expected.sort();
    EXPECT_EQ(fm().contentsOfDirectoryAtPath(kRoot + "/large"), expected);

    // A listing made while another is being read, on the same thread, reads
    // its own folder whole and leaves the outer one whole too.
    QStringList outer;
    QStringList inner;
    // The test is called while the outer folder is still being read, so listing inner from within
    // it nests two reads on one thread. If they shared a buffer, the inner one would overwrite
    // entries the outer has yet to deliver. The isEmpty check makes the nested listing happen
    // once.
    const auto keepsAll = [&](const char* name, Platform::ListedEntry::Kind kind) {
        if (kind == Platform::ListedEntry::Kind::Folder && inner.isEmpty())
            inner = fm().contentsOfDirectoryAtPath(kRoot + "/large/" + QString::fromUtf8(name));
        return true;
    };
    for (const Platform::ListedEntry& entry : fm().listedEntriesOfDirectoryAtPath(kRoot + "/large", keepsAll))
        outer << entry.name;
    EXPECT_EQ(outer, expected);
    EXPECT_EQ(inner, (QStringList { "a", "b" }));
}

TEST(FileManager, AListingKeepsTheEntriesItsTestKeepsInTheSameOrder)
{
    using Kind = Platform::ListedEntry::Kind;
    ASSERT_TRUE(writeFile(kRoot + "/kept/b.log", "x"));
    ASSERT_TRUE(writeFile(kRoot + "/kept/a.log", "x"));
    ASSERT_TRUE(QDir().mkpath(kRoot + "/kept/Folder"));
    ASSERT_TRUE(QDir().mkpath(kRoot + "/kept/caf\u00e9"));
    ASSERT_TRUE(fm().createSymbolicLinkAtPath(kRoot + "/kept/link", kRoot + "/kept/Folder"));
    ASSERT_EQ(mkfifo(native(kRoot + "/kept/pipe").constData(), 0600), 0);
    QStringList asked;
    // Records each name before deciding, so that asked also holds those left out. Files and pipes
    // are dropped; folders and links stay.
    const auto notPlain = [&asked](const char* name, Kind kind) {
        asked << QString::fromUtf8(name);
        return kind != Kind::File && kind != Kind::Other;
    };
    QStringList names;
    std::vector<Kind> kinds;
    for (const Platform::ListedEntry& entry : fm().listedEntriesOfDirectoryAtPath(kRoot + "/kept", notPlain)) {
        names << entry.name;
        kinds.push_back(entry.kind);
    }
    // Capital letters sort before small ones, so Folder comes ahead of the accented name.
    EXPECT_EQ(names, (QStringList { "Folder", "caf\u00e9", "link" }));
    EXPECT_EQ(kinds, (std::vector<Kind> { Kind::Folder, Kind::Folder, Kind::SymbolicLink }));
    // Every entry is asked once, never "." or "..".
    asked.sort();
    EXPECT_EQ(asked, fm().contentsOfDirectoryAtPath(kRoot + "/kept"));

    Error error;
    EXPECT_TRUE(fm().listedEntriesOfDirectoryAtPath(kRoot + "/none", notPlain, &error).empty());
    EXPECT_EQ(error.code(), ENOENT);
    // A file in place of a folder also gives an empty list, so only the error tells it from an
    // empty folder.
    EXPECT_TRUE(fm().listedEntriesOfDirectoryAtPath(kRoot + "/kept/a.log", notPlain, &error).empty());
    EXPECT_EQ(error.code(), ENOTDIR);
}

TEST(FileManager, ContentsOfDirectoryListsNamesSorted)
{
    ASSERT_TRUE(writeFile(kRoot + "/list/b", "x"));
    ASSERT_TRUE(writeFile(kRoot + "/list/.hidden", "x"));
    ASSERT_TRUE(QDir().mkpath(kRoot + "/list/a"));
    // Hidden entries are listed too, and the dot sorts before the letters.
    EXPECT_EQ(fm().contentsOfDirectoryAtPath(kRoot + "/list"),
        (QStringList { QStringLiteral(".hidden"), QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(fm().resourceValues(kRoot + "/list/.hidden").isHidden);
    Error error;
    EXPECT_TRUE(fm().contentsOfDirectoryAtPath(kRoot + "/none", &error).isEmpty());
    EXPECT_EQ(error.code(), ENOENT);
}

// The names the file manager shows: an application's extension hidden, a
// ".localized" folder under its own name or its translation.
TEST(FileManager, DisplayNamesHideWhatTheFileManagerHides)
{
    // The default locale belongs to the whole process and decides which translation is looked up,
    // so it is set before any name is asked for and changed again at the end.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // Hides the function of the same name for the rest of this test, which is why the calls below
    // have no parentheses after fm.
    const FileManager& fm = FileManager::defaultManager();
    ASSERT_TRUE(QDir().mkpath("/Applications/Harbour Maps.app/Contents"));
    ASSERT_TRUE(QDir().mkpath("/Applications/Tools.v2.app/Contents"));
    // A file, not a folder, so it is no application and its extension stays visible.
    ASSERT_TRUE(writeFile("/Applications/Plain File.app", "not a bundle"));
    ASSERT_TRUE(QDir().mkpath("/Applications/Utilities.localized/.localized"));
    ASSERT_TRUE(
        writeFile("/Applications/Utilities.localized/.localized/de.strings", "\"Utilities\" = \"Dienstprogramme\";\n"));
    // Offers English only, so a German lookup finds no table of its own. The key in the table is
    // the folder's name without ".localized".
    ASSERT_TRUE(QDir().mkpath("/Applications/Games.localized/.localized"));
    ASSERT_TRUE(writeFile("/Applications/Games.localized/.localized/en.strings", "\"Games\" = \"Fun & Games\";\n"));
    // Has no ".localized" folder inside and so no translations; just the suffix is hidden.
    ASSERT_TRUE(QDir().mkpath("/Applications/Plain.localized"));
    ASSERT_TRUE(writeFile("/Applications/notes.txt", "x"));

    // The second name drops one extension at most: "Tools.v2.app" becomes "Tools.v2" and not
    // "Tools". A leading dot starts a name rather than an extension, so ".profile" stays whole,
    // and a missing application keeps its extension in the first name, as nothing shows it to be a
    // bundle.
    const struct {
        QString path;
        QString shown;
        QString withoutExtension;
    } cases[] = {
        { "/Applications/Harbour Maps.app", "Harbour Maps", "Harbour Maps" },
        { "/Applications/Harbour Maps.app/", "Harbour Maps", "Harbour Maps" },
        { "/Applications/Tools.v2.app", "Tools.v2", "Tools.v2" },
        { "/Applications/Plain File.app", "Plain File.app", "Plain File" },
        { "/Applications/Utilities.localized", "Dienstprogramme", "Dienstprogramme" },
        { "/Applications/Games.localized", "Fun & Games", "Fun & Games" }, // English stands in
        { "/Applications/Plain.localized", "Plain", "Plain" },
        { "/Applications/notes.txt", "notes.txt", "notes" },
        { "/Applications/Missing.app", "Missing.app", "Missing" },
        { "/Users/Shared/.profile", ".profile", ".profile" },
        { "/", "/", "/" },
        { "", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(fm.displayNameAtPath(c.path), c.shown);
        EXPECT_EQ(fm.displayNameWithoutExtensionAtPath(c.path), c.withoutExtension);
    }
    // Later tests in the same process would otherwise run with German as their default.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

} // namespace FileManagerTestsFile
