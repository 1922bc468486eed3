/*
 * Exercises a builder that first collects a plan of applications, files, preferences and volumes
 * and then writes the whole plan to disk in one build() call. The add calls hand back the absolute
 * path an item will have, or an empty string when it is refused, so a test can state its
 * expectations before anything exists. After a successful build the result is read back through
 * the Platform classes, Qt or plain system calls, not through the builder. The paths are real ones
 * such as /Applications, and some tests expect them to be absent, so a test needs a tree that no
 * earlier build has filled.
 */
#include "tests/fixtures/SampleMac.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/SearchPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace SampleMacTestFile {

using Platform::FileManager;
using Platform::PropertyList;

namespace {

QString home()
{
    return Platform::SearchPaths::homeDirectoryForCurrentUser();
}

// Gives the logical length of the file, not the space it takes on disk; the test of exact sizes
// looks at both.
uint64_t sizeOf(const QString& path)
{
    return FileManager::defaultManager().resourceValues(path).fileSize;
}

bool exists(const QString& path)
{
    return FileManager::defaultManager().resourceValues(path).exists;
}

// A file that yields no property list and a list whose root is not a dictionary both end as an
// empty map. A failed read therefore shows up as a missing value, and a check that a key is absent
// means something only beside a check that another key is present.
QVariantMap readPlist(const QString& path)
{
    return PropertyList::readFile(path).value_or(QVariant()).toMap();
}

// Every entry below the Mac folders with its size (0 for folders).
std::map<QString, uint64_t> snapshot()
{
    // Ordered by path, so two snapshots compare equal whatever order the directory walk returns
    // the entries in.
    std::map<QString, uint64_t> entries;
    for (const char* root : { "/Applications", "/Library", "/System", "/Users", "/Volumes" }) {
        // Hidden is needed to see entries such as ~/.Trash, and System adds special files and
        // broken links. The root folders themselves are not entries, only what lies below them.
        QDirIterator it(QString::fromUtf8(root), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // A folder's own size depends on the file system, so it counts as 0. Files are
            // compared by path and length only; a change of content that keeps the length does not
            // show here.
            entries[path] = it.fileInfo().isDir() ? 0 : sizeOf(path);
        }
    }
    return entries;
}

// An application with its optional fields filled in, except the folder, which is left to its
// default. The name, display name and executable all differ ("Notes Pro", "Notes Pro 2",
// "NotesPro"), so a key written from the wrong field is noticed.
SampleMac::Application notesPro()
{
    SampleMac::Application app;
    app.name = QStringLiteral("Notes Pro");
    app.bundleId = QStringLiteral("com.example.notes");
    app.version = QStringLiteral("2.4.1");
    app.build = QStringLiteral("2410");
    app.executable = QStringLiteral("NotesPro");
    app.displayName = QStringLiteral("Notes Pro 2");
    app.iconFile = QStringLiteral("AppIcon.icns");
    // One document type: its file extensions, its name and its icon file, in that order.
    app.documentTypes = { { { QStringLiteral("note"), QStringLiteral("notes") }, QStringLiteral("Note"),
        QStringLiteral("NoteDoc.icns") } };
    app.executableSize = 12345;
    return app;
}

} // namespace

TEST(SampleMac, LaysOutTheStandardFoldersAndSystemVersion)
{
    SampleMac mac;
    // Nothing was added to the plan, so whatever is found below comes from the base layout that
    // build() writes by itself.
    ASSERT_TRUE(mac.build());

    const QVariantMap version = readPlist(QStringLiteral("/System/Library/CoreServices/SystemVersion.plist"));
    EXPECT_EQ(version.value(QStringLiteral("ProductVersion")).toString(), SampleMac::DefaultSystemVersion);
    EXPECT_EQ(version.value(QStringLiteral("ProductName")).toString(), QStringLiteral("Mac OS X"));

    for (const QString& folder :
        { home() + "/Library/Application Support", home() + "/Library/Caches", home() + "/Library/Preferences/ByHost",
            home() + "/Library/Containers", home() + "/Library/Group Containers",
            home() + "/Library/Logs/DiagnosticReports", home() + "/Library/Saved Application State",
            home() + "/Library/HTTPStorages", home() + "/Library/LaunchAgents", home() + "/Library/Services",
            home() + "/Downloads", home() + "/Desktop", home() + "/Documents", QStringLiteral("/Library/LaunchDaemons"),
            QStringLiteral("/Library/PrivilegedHelperTools"), QStringLiteral("/Library/Extensions"),
            QStringLiteral("/Library/Screen Savers"), QStringLiteral("/Applications") }) {
        // Starts as false for each folder, so a path that is missing or is a plain file cannot
        // pass on the value left by the one before.
        bool isDirectory = false;
        EXPECT_TRUE(FileManager::defaultManager().fileExistsAtPath(folder, &isDirectory) && isDirectory)
            << qPrintable(folder);
    }
    const auto trash = FileManager::defaultManager().resourceValues(home() + "/.Trash");
    EXPECT_TRUE(trash.isDirectory);
    // The mask keeps just the permission bits; 0700 means that the owner alone may list or change
    // the trash.
    EXPECT_EQ(trash.mode & 0777, 0700u);
}

TEST(SampleMac, SystemVersionCanBeChosen)
{
    SampleMac mac;
    // The version has to be chosen before build(), which is what writes SystemVersion.plist.
    mac.setSystemVersion(QStringLiteral("10.14.6"));
    ASSERT_TRUE(mac.build());
    EXPECT_EQ(readPlist(QStringLiteral("/System/Library/CoreServices/SystemVersion.plist"))
                  .value(QStringLiteral("ProductVersion"))
                  .toString(),
        QStringLiteral("10.14.6"));
}

TEST(SampleMac, ApplicationIsARealBundle)
{
    SampleMac mac;
    // The path is known as soon as the application is added: the default folder, then the name
    // with ".app" appended. The bundle itself appears on disk only with build().
    const QString path = mac.addApplication(notesPro());
    EXPECT_EQ(path, QStringLiteral("/Applications/Notes Pro.app"));
    ASSERT_TRUE(mac.build());

    const auto bundle = Platform::Bundle::bundleWithPath(path);
    // An assertion rather than an expectation, because the lines below dereference the bundle.
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->bundleIdentifier(), QStringLiteral("com.example.notes"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleName").toString(), QStringLiteral("Notes Pro"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleDisplayName").toString(), QStringLiteral("Notes Pro 2"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").toString(), QStringLiteral("2.4.1"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleVersion").toString(), QStringLiteral("2410"));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("CFBundleIconFile").toString(), QStringLiteral("AppIcon.icns"));

    EXPECT_EQ(bundle->executablePath(), path + "/Contents/MacOS/NotesPro");
    // access() returns 0 only if the file exists and this user may execute it, so the execute bit
    // is tested along with the path.
    EXPECT_EQ(access(QFile::encodeName(bundle->executablePath()).constData(), X_OK), 0);
    EXPECT_EQ(sizeOf(bundle->executablePath()), 12345u);
    // A resource can be found by name and extension apart, as here, or by its whole file name with
    // an empty extension, as in the next line. Both icons named in the description must exist as
    // files, not just as keys.
    EXPECT_FALSE(bundle->pathForResource(QStringLiteral("AppIcon"), QStringLiteral("icns")).isEmpty());
    EXPECT_FALSE(bundle->pathForResource(QStringLiteral("NoteDoc.icns"), QString()).isEmpty());

    const QVariantList types = bundle->objectForInfoDictionaryKey("CFBundleDocumentTypes").toList();
    // Stops the test on an empty list, since first() below needs an element.
    ASSERT_EQ(types.size(), 1);
    const QVariantMap type = types.first().toMap();
    EXPECT_EQ(type.value("CFBundleTypeExtensions").toStringList(), (QStringList { "note", "notes" }));
    EXPECT_EQ(type.value("CFBundleTypeName").toString(), QStringLiteral("Note"));
    EXPECT_EQ(type.value("CFBundleTypeIconFile").toString(), QStringLiteral("NoteDoc.icns"));
}

TEST(SampleMac, OptionalInfoKeysAreLeftOutAndExtraKeysWin)
{
    SampleMac mac;
    SampleMac::Application app;
    app.name = QStringLiteral("Plain");
    app.bundleId = QStringLiteral("com.example.plain");
    app.folder = QStringLiteral("~/Applications");
    // LSUIElement is a key that the other fields do not set, while CFBundleVersion is one the
    // builder writes from the build field. The entry given here must win, so the plist ends up
    // with "77".
    app.extraInfo
        = { { QStringLiteral("LSUIElement"), true }, { QStringLiteral("CFBundleVersion"), QStringLiteral("77") } };
    const QString path = mac.addApplication(app);
    EXPECT_EQ(path, home() + "/Applications/Plain.app");
    ASSERT_TRUE(mac.build());

    const QVariantMap info = readPlist(path + "/Contents/Info.plist");
    // No executable was named, so the application's name "Plain" is used. This also proves that
    // the plist was read, without which the absence checks below would pass on an empty map.
    EXPECT_EQ(info.value("CFBundleExecutable").toString(), QStringLiteral("Plain"));
    EXPECT_EQ(info.value("CFBundleVersion").toString(), QStringLiteral("77"));
    EXPECT_TRUE(info.value("LSUIElement").toBool());
    for (const char* key : { "CFBundleDisplayName", "CFBundleIconFile", "CFBundleDocumentTypes" })
        EXPECT_FALSE(info.contains(key)) << key;
    // The Resources folder is made even though this application names no icon to put in it.
    EXPECT_TRUE(exists(path + "/Contents/Resources"));
}

TEST(SampleMac, PreferencePanesInBothDomains)
{
    SampleMac mac;
    // Without a folder the pane goes to the user's own ~/Library/PreferencePanes; the second pane
    // names the folder shared by all users. Designated initializers have to keep the order in
    // which the struct declares its members.
    const QString user = mac.addPreferencePane({ .name = QStringLiteral("Glow"),
        .bundleId = QStringLiteral("com.example.glow"),
        .iconFile = QStringLiteral("Glow.png") });
    const QString system = mac.addPreferencePane({ .name = QStringLiteral("Dimmer"),
        .bundleId = QStringLiteral("com.example.dimmer"),
        .folder = QStringLiteral("/Library/PreferencePanes") });
    EXPECT_EQ(user, home() + "/Library/PreferencePanes/Glow.prefPane");
    EXPECT_EQ(system, QStringLiteral("/Library/PreferencePanes/Dimmer.prefPane"));
    ASSERT_TRUE(mac.build());

    const auto glow = Platform::Bundle::bundleWithPath(user);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->bundleIdentifier(), QStringLiteral("com.example.glow"));
    EXPECT_EQ(glow->objectForInfoDictionaryKey("NSPrefPaneIconFile").toString(), QStringLiteral("Glow.png"));
    EXPECT_TRUE(exists(user + "/Contents/Resources/Glow.png"));
    const auto dimmer = Platform::Bundle::bundleWithPath(system);
    ASSERT_TRUE(dimmer);
    // A pane without an icon must lack the key altogether, not carry an empty value.
    EXPECT_FALSE(dimmer->infoDictionary().contains("NSPrefPaneIconFile"));
}

TEST(SampleMac, FilesAndFoldersHaveExactSizes)
{
    struct Case {
        QString path;
        uint64_t size;
    };
    // The sizes cover the edges: an empty file, a single byte, and 3 * 65536 + 7 = 196615 bytes,
    // which is no round multiple, so a writer that works in blocks must also get the 7 bytes at
    // the end right. The last path shows that /tmp is accepted besides the Mac folders.
    const std::vector<Case> files
        = { { "~/Library/Caches/com.example.notes/cache.db", 4096 }, { "~/Library/Logs/empty.log", 0 },
              { "/Library/Application Support/Big/blob", 3 * 65536 + 7 }, { "/tmp/scratch/one", 1 } };
    SampleMac mac;
    for (const Case& file : files)
        EXPECT_FALSE(mac.addFile(file.path, file.size).isEmpty()) << qPrintable(file.path);
    // With a size the folder receives a single file called "data" of that many bytes; without one,
    // as in the next call, it stays empty.
    const QString folder = mac.addFolder(QStringLiteral("~/Library/Application Support/Notes Pro"), 5000);
    const QString emptyFolder = mac.addFolder(QStringLiteral("~/Library/Containers/com.example.notes"));
    ASSERT_TRUE(mac.build());

    for (const Case& file : files) {
        // The plan holds the path as written, with "~", so it has to be expanded the way the
        // builder does it before the file can be looked up.
        const auto values = FileManager::defaultManager().resourceValues(SampleMac::expandPath(file.path));
        EXPECT_TRUE(values.isRegularFile) << qPrintable(file.path);
        // The length alone proves little, as a sparse file of 196615 bytes reports its full length
        // while occupying hardly any blocks. That is why the allocated size must reach the length
        // too; for the empty file the comparison is simply 0 against 0.
        EXPECT_EQ(values.fileSize, file.size) << qPrintable(file.path);
        // Real data, not holes.
        EXPECT_GE(values.totalAllocatedSize, file.size) << qPrintable(file.path);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList { "data" });
    EXPECT_EQ(sizeOf(folder + "/data"), 5000u);
    EXPECT_TRUE(QDir(emptyFolder).exists());
    EXPECT_TRUE(QDir(emptyFolder).isEmpty());
}

TEST(SampleMac, PreferencesAreBinaryPlistsAndLaunchAgentsXml)
{
    SampleMac mac;
    const QString prefs = mac.addPreferences(QStringLiteral("~/Library/Preferences/com.example.notes.plist"),
        { { "SUEnableAutomaticChecks", true }, { "LaunchCount", 12 }, { "Theme", "Dark" } });
    const QString agent = mac.addLaunchAgent(QStringLiteral("~/Library/LaunchAgents/com.example.notes.helper.plist"),
        QStringLiteral("com.example.notes.helper"),
        { "/Applications/Notes Pro.app/Contents/MacOS/Helper", "--background" });
    ASSERT_TRUE(mac.build());

    QFile prefsFile(prefs);
    ASSERT_TRUE(prefsFile.open(QIODevice::ReadOnly));
    // A binary property list begins with these eight bytes. The raw file is checked first because
    // readPlist() accepts both formats and would hide a wrong one.
    EXPECT_TRUE(prefsFile.readAll().startsWith("bplist00"));
    const QVariantMap values = readPlist(prefs);
    EXPECT_EQ(values.value("LaunchCount").toLongLong(), 12);
    EXPECT_EQ(values.value("Theme").toString(), QStringLiteral("Dark"));
    EXPECT_TRUE(values.value("SUEnableAutomaticChecks").toBool());

    QFile agentFile(agent);
    ASSERT_TRUE(agentFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(agentFile.readAll().startsWith("<?xml"));
    const QVariantMap job = readPlist(agent);
    EXPECT_EQ(job.value("Label").toString(), QStringLiteral("com.example.notes.helper"));
    // The arguments must come back as separate strings in the same order; the first contains a
    // space and must not be split.
    EXPECT_EQ(job.value("ProgramArguments").toStringList(),
        (QStringList { "/Applications/Notes Pro.app/Contents/MacOS/Helper", "--background" }));
}

TEST(SampleMac, VolumesAndTrashedApplications)
{
    SampleMac mac;
    EXPECT_EQ(mac.addVolume(QStringLiteral("Installer")), QStringLiteral("/Volumes/Installer"));
    // The trash is just another folder to install into, so a trashed application is still a
    // complete bundle that can be opened.
    const QString trashed = mac.addApplication({ .name = QStringLiteral("Old Tool"),
        .bundleId = QStringLiteral("com.example.old"),
        .folder = QStringLiteral("~/.Trash") });
    ASSERT_TRUE(mac.build());
    EXPECT_TRUE(QDir(QStringLiteral("/Volumes/Installer")).exists());
    EXPECT_EQ(trashed, home() + "/.Trash/Old Tool.app");
    EXPECT_TRUE(Platform::Bundle::bundleWithPath(trashed));
}

// The builder writes files; a path that leads anywhere but the sandbox's Mac
// folders is refused and then nothing at all is written.
TEST(SampleMac, RefusesPathsOutsideTheMacFolders)
{
    // The list covers places outside the allowed folders, relative and empty paths, an allowed
    // folder itself instead of something below it, "." and ".." parts, a doubled slash, and
    // another user's home. "/ApplicationsX/x" shares only its first letters with /Applications, so
    // a bare prefix comparison would let it through.
    const QStringList refused = { "/etc/brisko-test", "/work/brisko-test", "/usr/share/brisko-test", "relative/path",
        "", "/Applications", "/Users", "/Applications/../etc/passwd", "~/../../etc/brisko-test", "/Users//double",
        "/Applications/./dot", "~other/Library/x", "/ApplicationsX/x" };
    for (const QString& path : refused) {
        SampleMac mac;
        // A good file is accepted before the bad path arrives, so its absence later shows that one
        // refusal cancels the entire plan and not just the refused item.
        const QString good = mac.addFile(QStringLiteral("/Applications/kept-out"), 10);
        EXPECT_FALSE(good.isEmpty());
        EXPECT_TRUE(mac.addFile(path, 10).isEmpty()) << qPrintable(path);
        EXPECT_TRUE(mac.addFolder(path).isEmpty()) << qPrintable(path);
        EXPECT_FALSE(mac.refusal().isNull());
        Platform::Error error;
        EXPECT_FALSE(mac.build(&error)) << qPrintable(path);
        EXPECT_EQ(error.code(), EINVAL);
        EXPECT_FALSE(exists(good)) << "nothing is written once a path was refused";
    }
    // The base layout is held back as well: after all these failed builds not even the system
    // version file exists.
    EXPECT_FALSE(exists(QStringLiteral("/System/Library/CoreServices/SystemVersion.plist")));
}

TEST(SampleMac, RefusesNamesThatAreNotOneComponent)
{
    // A name becomes one folder name inside a path, so separators, ".." and an empty name are
    // refused by all three calls that take one.
    for (const QString& name : { QStringLiteral("../Evil"), QStringLiteral("a/b"), QStringLiteral(".."), QString() }) {
        SampleMac mac;
        EXPECT_TRUE(mac.addApplication({ .name = name, .bundleId = QStringLiteral("com.example.evil") }).isEmpty())
            << qPrintable(name);
        EXPECT_TRUE(mac.addPreferencePane({ .name = name, .bundleId = QStringLiteral("com.example.evil") }).isEmpty());
        EXPECT_TRUE(mac.addVolume(name).isEmpty());
        EXPECT_FALSE(mac.build());
    }
    // A new builder, because a refusal stays with the object that met it. Here the name is fine,
    // but the executable would climb out of the bundle; the second application is refused because
    // it has no bundle identifier.
    SampleMac mac;
    EXPECT_TRUE(mac.addApplication({ .name = QStringLiteral("Fine"),
                                       .bundleId = QStringLiteral("com.example.fine"),
                                       .executable = QStringLiteral("../../../tmp/x") })
                    .isEmpty());
    EXPECT_TRUE(mac.addApplication({ .name = QStringLiteral("NoId") }).isEmpty());
    EXPECT_FALSE(mac.build());
    EXPECT_FALSE(exists(QStringLiteral("/Applications/Fine.app")));
}

TEST(SampleMac, BuildsOnlyInsideTheSandbox)
{
    SampleMac mac;
    // The path is a valid one and is accepted, so the failure below can only come from build().
    const QString file = mac.addFile(QStringLiteral("/Applications/marker"), 1);
    // The variable is saved, removed for the length of one build() and put back before the results
    // are examined, so a failed expectation cannot leave the process without it.
    const QByteArray mark = qgetenv("BRISKO_MACBOX");
    ASSERT_EQ(unsetenv("BRISKO_MACBOX"), 0);
    Platform::Error error;
    const bool built = mac.build(&error);
    setenv("BRISKO_MACBOX", mark.constData(), 1);
    EXPECT_FALSE(built);
    EXPECT_EQ(error.code(), EPERM);
    EXPECT_FALSE(exists(file));
}

TEST(SampleMac, BuildingTwiceGivesTheSameTree)
{
    auto plan = [](SampleMac& mac) {
        mac.addApplication(notesPro());
        mac.addFile(QStringLiteral("~/Library/Caches/com.example.notes/cache.db"), 4096);
        mac.addFolder(QStringLiteral("~/Library/Application Support/Notes Pro"), 100);
        mac.addPreferences(QStringLiteral("~/Library/Preferences/com.example.notes.plist"), { { "A", 1 } });
    };
    SampleMac first;
    plan(first);
    ASSERT_TRUE(first.build());
    // The second build runs over this finished tree without clearing it, so build() must cope with
    // files and folders that already exist and leave nothing extra behind.
    const auto before = snapshot();
    QFile prefs(home() + "/Library/Preferences/com.example.notes.plist");
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    // The snapshot sees only lengths, so the bytes of the preferences are kept as well; they would
    // reveal a plist that was encoded differently at the same length.
    const QByteArray prefsBefore = prefs.readAll();
    prefs.close();

    SampleMac second;
    plan(second);
    ASSERT_TRUE(second.build());
    EXPECT_EQ(snapshot(), before);
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_EQ(prefs.readAll(), prefsBefore);
}

} // namespace SampleMacTestFile
