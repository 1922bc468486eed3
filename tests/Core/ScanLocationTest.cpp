/*
 * Checks the list of folders scanned for applications: how it is loaded from the preferences
 * plist, how additions and removals rewrite it, which paths count as inside it, and which folders
 * are suggested from running processes. Each test builds its own ScanLocationManager, but they all
 * meet in the standard user defaults and its plist on disk. Tests that expect the two default
 * folders or an exact list therefore need a start with no value under the key. Expectations about
 * storage read the plist file itself, so a change held only in memory does not satisfy them.
 */
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Workspace/Workspace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>
#include <vector>

namespace ScanLocationTestFile {

namespace {

const QString& key()
{
    return NSUserDefaultsSettings::kAdditionalApplicationScanFoldersKey;
}

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

QString userApps()
{
    return PathsGenerator::GetInstance().buildUserApplicationsDirectory();
}

QString preferencesFile()
{
    return Platform::UserDefaults::pathForDomain(Platform::UserDefaults::standardUserDefaults().domainName());
}

// What is stored on disk, read back by the plist reader: the value under
// the key, or an invalid value.
QVariant storedValue()
{
    const auto plist = Platform::PropertyList::readFile(preferencesFile());
    // A root that is not a dictionary converts to an empty map, so it gives an invalid value just
    // like a file that cannot be read or a key that is absent.
    return plist ? plist->toMap().value(key()) : QVariant();
}

// Puts any value under the key, including ones the manager would not write. It must return void
// because ASSERT_TRUE returns from the function on failure.
void storeRaw(const QVariant& value)
{
    Platform::UserDefaults::standardUserDefaults().setObject(key(), value);
    ASSERT_TRUE(Platform::UserDefaults::standardUserDefaults().synchronize());
    // Comes after synchronize, so the value is already on disk when the shared defaults object is
    // dropped and the manager built next starts from the file.
    Platform::UserDefaults::resetStandardUserDefaults();
}

TEST(ScanLocationManager, DefaultsWithoutStoredValueAndNothingWritten)
{
    ScanLocationManager manager;
    // The comparison includes order: /Applications first, then the user's folder.
    EXPECT_EQ(manager.getLocations(), (QStringList { QStringLiteral("/Applications"), userApps() }));
    EXPECT_FALSE(storedValue().isValid());
}

struct StoredValueCase {
    const char* name;
    QVariant value;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// StoredValueCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const StoredValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class InvalidStoredValueTest : public ::testing::TestWithParam<StoredValueCase> { };

TEST_P(InvalidStoredValueTest, FallsBackToDefaultsInMemoryOnly)
{
    storeRaw(GetParam().value);
    QFile file(preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Taken before the manager exists. Comparing the whole file afterwards also catches a rewrite
    // that keeps the value under the key but alters something else.
    const QByteArray before = file.readAll();
    file.close();
    ScanLocationManager manager;
    EXPECT_EQ(manager.getLocations(), (QStringList { QStringLiteral("/Applications"), userApps() }));
    QFile after(preferencesFile());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

// Wrong type, empty list, mixed list and dictionary. In the mixed list one number spoils the whole
// array: the expected result is both defaults, not just the valid "/Applications" entry.
INSTANTIATE_TEST_SUITE_P(Values, InvalidStoredValueTest,
    ::testing::Values(StoredValueCase { "text", QVariant(QStringLiteral("/Applications")) },
        StoredValueCase { "empty array", QVariant(QVariantList {}) },
        StoredValueCase {
            "array with a number", QVariant(QVariantList { QStringLiteral("/Applications"), qint64(3) }) },
        StoredValueCase { "dictionary", QVariant(QVariantMap { { QStringLiteral("a"), QStringLiteral("/b") } }) }));

TEST(ScanLocationManager, StoredListIsTakenUnchanged)
{
    // Not in the usual order, without the user's folder: still taken as is.
    storeRaw(QVariantList { QStringLiteral("/Volumes/Apps"), QStringLiteral("/Applications") });
    ScanLocationManager manager;
    EXPECT_EQ(
        manager.getLocations(), (QStringList { QStringLiteral("/Volumes/Apps"), QStringLiteral("/Applications") }));
}

TEST(ScanLocationManager, AddAndRemoveStoreTheWholeListAsAPlist)
{
    const QString apps = home() + QStringLiteral("/Apps");
    {
        // The inner scope ends the first manager before the defaults are reset, so the second one
        // can know the added folders only from what was stored.
        ScanLocationManager manager;
        EXPECT_TRUE(manager.addUserLocation(apps));
        const QVariantList expected { QStringLiteral("/Applications"), userApps(), apps };
        // Checked straight after the addition with no synchronize here: addUserLocation has to
        // bring the file up to date itself, and to store the defaults along with the new folder.
        EXPECT_EQ(storedValue(), QVariant(expected));
        EXPECT_TRUE(manager.addUserLocation(QStringLiteral("/Volumes/Disk/Apps")));
    }
    Platform::UserDefaults::resetStandardUserDefaults();
    ScanLocationManager relaunched;
    EXPECT_EQ(relaunched.getLocations(),
        (QStringList { QStringLiteral("/Applications"), userApps(), apps, QStringLiteral("/Volumes/Disk/Apps") }));

    // Removes an entry from the middle, which shows that the folders after it keep their order.
    relaunched.removeUserLocation(apps);
    EXPECT_EQ(storedValue(),
        QVariant(QVariantList { QStringLiteral("/Applications"), userApps(), QStringLiteral("/Volumes/Disk/Apps") }));
    EXPECT_EQ(relaunched.getLocations(),
        (QStringList { QStringLiteral("/Applications"), userApps(), QStringLiteral("/Volumes/Disk/Apps") }));
}

TEST(ScanLocationManager, RefusedAdditionsAndIgnoredRemovalsChangeNothing)
{
    const QString apps = home() + QStringLiteral("/Apps");
    ScanLocationManager manager;
    // One accepted addition first, so the checks below compare against a real stored list of three
    // folders and not against an absent key.
    ASSERT_TRUE(manager.addUserLocation(apps));
    const QStringList before = manager.getLocations();
    const QVariant storedBefore = storedValue();

    // Three exact duplicates, then a folder inside a default location, a folder inside the added
    // one, and an empty path. State is compared after each, so a refusal with a side effect is
    // pinned to its path.
    for (const QString& refused : { apps, QStringLiteral("/Applications"), userApps(),
             QStringLiteral("/Applications/Suite"), apps + QStringLiteral("/More"), QString() }) {
        EXPECT_FALSE(manager.addUserLocation(refused)) << refused.toStdString();
        EXPECT_EQ(manager.getLocations(), before);
        EXPECT_EQ(storedValue(), storedBefore);
    }
    // The two default folders cannot be removed, and removing a folder that was never added does
    // nothing.
    for (const QString& ignored : { QStringLiteral("/Applications"), userApps(), home() + QStringLiteral("/Other") }) {
        manager.removeUserLocation(ignored);
        EXPECT_EQ(manager.getLocations(), before) << ignored.toStdString();
        EXPECT_EQ(storedValue(), storedBefore);
    }
}

struct InsideCase {
    QString path;
    bool inside;
};

// The quotes keep the empty path visible in a failure message.
void PrintTo(const InsideCase& c, std::ostream* os)
{
    *os << '"' << c.path.toStdString() << '"';
}

class ContainsPathTest : public ::testing::TestWithParam<InsideCase> { };

TEST_P(ContainsPathTest, OnlyStrictlyInsideALocation)
{
    ScanLocationManager manager;
    // Adds a third location so that the cases cover an added folder as well as a default one.
    ASSERT_TRUE(manager.addUserLocation(QStringLiteral("/Volumes/Disk/Apps")));
    EXPECT_EQ(manager.containsPath(GetParam().path), GetParam().inside) << GetParam().path.toStdString();
}

// "/ApplicationsOld/Notes.app" begins with the text "/Applications" but is not inside it, so a
// plain prefix test would fail. A location itself, its parent and an empty path are not inside
// either.
INSTANTIATE_TEST_SUITE_P(Paths, ContainsPathTest,
    ::testing::Values(InsideCase { QStringLiteral("/Applications/Notes.app"), true },
        InsideCase { QStringLiteral("/Applications/Suite/Editor.app"), true },
        InsideCase { QStringLiteral("/Applications"), false },
        InsideCase { QStringLiteral("/ApplicationsOld/Notes.app"), false },
        InsideCase { QStringLiteral("/Users/Shared/Notes.app"), false },
        InsideCase { QStringLiteral("/Volumes/Disk/Apps/Tool.app"), true },
        InsideCase { QStringLiteral("/Volumes/Disk/Apps"), false },
        InsideCase { QStringLiteral("/Volumes/Disk"), false }, InsideCase { QString(), false }));

TEST(ScanLocationManager, DefaultPathsAreTheTwoDefaultFoldersExactly)
{
    ScanLocationManager manager;
    EXPECT_FALSE(manager.isDefaultPath(QStringLiteral("/Applications")));
    EXPECT_FALSE(manager.isDefaultPath(userApps()));
    EXPECT_TRUE(manager.isDefaultPath(QStringLiteral("/Applications/")));
    EXPECT_TRUE(manager.isDefaultPath(QStringLiteral("/Applications/Suite")));
    EXPECT_TRUE(manager.isDefaultPath(home() + QStringLiteral("/Apps")));
}

// Suggestions from real running processes: each bundle gets a copy of the
// system's sleep as its executable and is started.
class Recorder : public ScanLocationManagerListener {
public:
    // Keeps one entry per call, even for an empty list, so a test can tell "called with nothing
    // found" from "not called".
    void locationManager(ScanLocationManager&, const QStringList& foundLocations) override
    {
        calls.push_back(foundLocations);
    }
    std::vector<QStringList> calls;
};

struct SuggestionCase {
    const char* name;
    QStringList bundles; // "~/" for the home folder; the last one of each is run
    QStringList runs; // which bundles run
    QStringList expected; // folders suggested, sorted
    // Empty in the cases that leave it out, and the test then skips the addition.
    QString addFirst {}; // a location added before the rescan
};

void PrintTo(const SuggestionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SuggestionTest : public ::testing::TestWithParam<SuggestionCase> {
protected:
    // Runs after a failed assertion too. Waiting after the kill keeps a sleeper from still being
    // listed as running when the next case starts.
    void TearDown() override
    {
        for (auto& process : processes) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    static QString expand(const QString& path) { return PathsGenerator::GetInstance().expandTildeInPath(path); }

    static void makeBundle(const QString& path)
    {
        // Drops only the last suffix: "~/Apps/Sleeper.app" gives "Sleeper", which names the
        // executable and ends the bundle identifier.
        const QString name = QFileInfo(path).completeBaseName();
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/Contents/MacOS")));
        ASSERT_TRUE(Platform::PropertyList::writeFile(path + QStringLiteral("/Contents/Info.plist"),
            QVariantMap { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.") + name },
                { QStringLiteral("CFBundleExecutable"), name } },
            Platform::PropertyList::Format::Xml));
        const QString executable = path + QStringLiteral("/Contents/MacOS/") + name;
        // QFile::copy does not overwrite, so a bundle left over from an earlier run fails the case
        // here.
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), executable));
        ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Starts the bundle's executable directly and returns once the workspace lists it. The 60
    // seconds of sleep have to outlast the waits here and the rescan in the test.
    void run(const QString& bundle)
    {
        const QString name = QFileInfo(bundle).completeBaseName();
        auto process = std::make_unique<QProcess>();
        process->start(bundle + QStringLiteral("/Contents/MacOS/") + name, { QStringLiteral("60") });
        ASSERT_TRUE(process->waitForStarted(10000));
        // Read before the move below, which leaves the local pointer null.
        const qint64 pid = process->processId();
        // Handed over before the wait, so TearDown still ends the process if it is never listed.
        processes.push_back(std::move(process));
        // A started process need not be listed at once, and a rescan made too early could miss it.
        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [pid] {
                for (const auto& application : Platform::Workspace::runningApplications())
                    if (application.pid == pid)
                        return true;
                return false;
            },
            10.0));
    }

    // Owns the processes until the end of the test; destroying a QProcess kills its program.
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_P(SuggestionTest, SuggestsFoldersOfRunningApplications)
{
    const SuggestionCase& c = GetParam();
    for (const QString& bundle : c.bundles)
        makeBundle(expand(bundle));
    for (const QString& bundle : c.runs)
        run(expand(bundle));
    // A failed ASSERT in makeBundle or run only leaves that helper, so the test itself has to stop
    // here.
    ASSERT_FALSE(HasFatalFailure());

    ScanLocationManager manager;
    if (!c.addFirst.isEmpty()) {
        ASSERT_TRUE(manager.addUserLocation(expand(c.addFirst)));
    }
    auto recorder = std::make_shared<Recorder>();
    manager.addListener(recorder);
    manager.requestRescan();
    // The count is checked with no wait, so the listener must be called before requestRescan
    // returns, exactly once, and also when there is nothing to suggest.
    ASSERT_EQ(recorder->calls.size(), 1u);
    QStringList found = recorder->calls.front();
    // Only the found list is sorted, so each case has to give its expected folders in sorted
    // order.
    found.sort();
    QStringList expected;
    for (const QString& folder : c.expected)
        expected.append(expand(folder));
    EXPECT_EQ(found, expected);

    // After removal a second rescan must leave the count at 1.
    manager.removeListener(recorder);
    manager.requestRescan();
    EXPECT_EQ(recorder->calls.size(), 1u);
}

// In OuterFolderOnly both ~/Apps and ~/Apps/More hold a running application, yet only ~/Apps is
// expected because it covers the other. NothingRunning shows that a bundle on disk is not enough.
// The names become part of the test names, so they must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(RunningApplications, SuggestionTest,
    ::testing::Values(SuggestionCase { "HomeFolder", { "~/Apps/Sleeper.app" }, { "~/Apps/Sleeper.app" }, { "~/Apps" } },
        SuggestionCase { "OuterFolderOnly", { "~/Apps/Sleeper.app", "~/Apps/More/Other.app" },
            { "~/Apps/Sleeper.app", "~/Apps/More/Other.app" }, { "~/Apps" } },
        SuggestionCase { "ExternalVolume", { "/Volumes/Disk/Apps/Sleeper.app" }, { "/Volumes/Disk/Apps/Sleeper.app" },
            { "/Volumes/Disk/Apps" } },
        SuggestionCase { "HiddenFolder", { "~/.tools/Sleeper.app" }, { "~/.tools/Sleeper.app" }, {} },
        SuggestionCase { "UserLibrary", { "~/Library/Helpers/Sleeper.app" }, { "~/Library/Helpers/Sleeper.app" }, {} },
        SuggestionCase { "SystemLibrary", { "/Library/Helpers/Sleeper.app" }, { "/Library/Helpers/Sleeper.app" }, {} },
        SuggestionCase {
            "InsideALocation", { "/Applications/Suite/Sleeper.app" }, { "/Applications/Suite/Sleeper.app" }, {} },
        // A folder that already is a location is not offered again.
        SuggestionCase { "IsALocation", { "/Applications/Sleeper.app" }, { "/Applications/Sleeper.app" }, {} },
        SuggestionCase {
            "AddedLocation", { "~/Apps/Sleeper.app" }, { "~/Apps/Sleeper.app" }, {}, QStringLiteral("~/Apps") },
        SuggestionCase { "InsideAnApplication", { "~/Apps/Outer.app", "~/Apps/Outer.app/Contents/Helpers/Inner.app" },
            { "~/Apps/Outer.app/Contents/Helpers/Inner.app" }, {} },
        SuggestionCase { "InsideAFramework", { "~/Kits/Kit.framework/Versions/A/Sleeper.app" },
            { "~/Kits/Kit.framework/Versions/A/Sleeper.app" }, {} },
        SuggestionCase { "NothingRunning", { "~/Apps/Sleeper.app" }, {}, {} }),
    [](const ::testing::TestParamInfo<SuggestionCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace ScanLocationTestFile
