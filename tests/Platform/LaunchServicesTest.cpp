/*
 * Checks which application paths LaunchServices gives for a bundle identifier, over a sample disk
 * with bundles in plain, nested, linked and separate places. A test registers folders, asks,
 * changes the disk and asks again; nobody tells the registry of the change, so it has to notice by
 * itself. The fixture's registry has a recheck interval of 0.0, so a change must show in the very
 * next answer. The last test takes the default interval instead and allows for a delay with new
 * bundles.
 */
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/LaunchServices/LaunchServices.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace LaunchServicesTestFile {

using Platform::LaunchServices;

namespace {

// Lies outside the applications folders, so until it is registered its bundles can be reached from
// there just through links.
const QString kVolume = QStringLiteral("/Volumes/Ext");

// Expands "~" by the sample's own rule, so that the paths expected match those the sample disk was
// built with.
QString home(const QString& rest)
{
    return SampleMac::expandPath(QStringLiteral("~/") + rest);
}

// Writes the least that makes a bundle with an identifier. Called again on an existing bundle, it
// replaces the identifier in place. A failed assertion leaves this helper only, so the calling
// test goes on, though it is marked as failed.
void writeApp(const QString& bundlePath, const QString& identifier)
{
    ASSERT_TRUE(QDir().mkpath(bundlePath + QStringLiteral("/Contents/MacOS")));
    ASSERT_TRUE(Platform::PropertyList::writeFile(bundlePath + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("CFBundleIdentifier"), identifier } }, Platform::PropertyList::Format::Xml));
}

// Applications where the registry must find them, and where it must not.
class LaunchServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleMac mac;
        auto app = [&](const QString& name, const QString& id, const QString& folder) {
            mac.addApplication({ .name = name, .bundleId = id, .folder = folder });
        };
        app(QStringLiteral("Notes"), QStringLiteral("com.example.Notes"), QStringLiteral("/Applications"));
        app(QStringLiteral("Tool"), QStringLiteral("com.example.tool"),
            QStringLiteral("/Applications/Suite/Deep/Deeper"));
        // Differs from the first Notes in the case of its identifier as well as its folder, so one
        // question has to find both.
        app(QStringLiteral("Notes"), QStringLiteral("com.example.notes"), QStringLiteral("~/Applications"));
        app(QStringLiteral("Outer"), QStringLiteral("com.example.outer"), QStringLiteral("/Applications"));
        // A bundle inside another bundle, which a search of /Applications must not report.
        app(QStringLiteral("Inner"), QStringLiteral("com.example.inner"),
            QStringLiteral("/Applications/Outer.app/Contents/Helpers"));
        app(QStringLiteral("Linked"), QStringLiteral("com.example.linked"), kVolume);
        app(QStringLiteral("Far"), QStringLiteral("com.example.far"), kVolume + QStringLiteral("/Folder"));
        // Named like a bundle but without an Info.plist, so there is no identifier to read from
        // it.
        mac.addFolder(QStringLiteral("/Applications/Empty.app/Contents"));
        ASSERT_TRUE(mac.build());
        // Links are never followed, neither to a bundle nor to a folder.
        ASSERT_TRUE(QFile::link(kVolume + QStringLiteral("/Linked.app"), QStringLiteral("/Applications/Linked.app")));
        ASSERT_TRUE(QFile::link(kVolume + QStringLiteral("/Folder"), QStringLiteral("/Applications/Folder")));
    }

    // Each test gets a new fixture object, so it starts with no folders registered.
    LaunchServices services { 0.0 };
};

TEST_F(LaunchServicesTest, FindsBundlesInRegisteredFoldersOnly)
{
    // The order of registration is the order of the answers, so swapping these two lines would
    // swap the expected paths.
    services.registerFolder(QStringLiteral("/Applications"));
    services.registerFolder(home(QStringLiteral("Applications")));

    struct Case {
        const char* identifier;
        QStringList expected;
    };
    const Case cases[] = {
        // Any case; /Applications before the user's folder.
        { "com.example.notes",
            { QStringLiteral("/Applications/Notes.app"), home(QStringLiteral("Applications/Notes.app")) } },
        { "COM.EXAMPLE.NOTES",
            { QStringLiteral("/Applications/Notes.app"), home(QStringLiteral("Applications/Notes.app")) } },
        { "com.example.tool", { QStringLiteral("/Applications/Suite/Deep/Deeper/Tool.app") } },
        { "com.example.outer", { QStringLiteral("/Applications/Outer.app") } },
        // Bundles are never entered, links never followed.
        { "com.example.inner", {} },
        { "com.example.linked", {} },
        { "com.example.far", {} },
        { "com.example.unknown", {} },
        { "", {} },
    };
    for (const Case& c : cases) {
        const QString identifier = QString::fromUtf8(c.identifier);
        EXPECT_EQ(services.applicationPathsForBundleIdentifier(identifier), c.expected) << c.identifier;
        // The single path is the first of the list, and no path when the list is empty.
        EXPECT_EQ(services.absolutePathForAppBundleWithIdentifier(identifier),
            c.expected.isEmpty() ? QString() : c.expected.first())
            << c.identifier;
    }

    // Registering a folder after questions were answered still takes effect. Both bundles now
    // appear under their real paths on the volume, not under the links in /Applications.
    services.registerFolder(kVolume);
    EXPECT_EQ(services.applicationPathsForBundleIdentifier(QStringLiteral("com.example.linked")),
        QStringList { kVolume + QStringLiteral("/Linked.app") });
    EXPECT_EQ(services.applicationPathsForBundleIdentifier(QStringLiteral("com.example.far")),
        QStringList { kVolume + QStringLiteral("/Folder/Far.app") });
}

TEST_F(LaunchServicesTest, RegistrationKeepsOrderAndRefusesDuplicatesAndRelativePaths)
{
    // Trailing slashes are dropped before comparing, so the third call repeats the first. The
    // relative path and the null one are ignored, which leaves two folders of the five calls.
    services.registerFolder(kVolume);
    services.registerFolder(QStringLiteral("/Applications/"));
    services.registerFolder(kVolume + QStringLiteral("/"));
    services.registerFolder(QStringLiteral("Applications"));
    services.registerFolder(QString());
    EXPECT_EQ(services.registeredFolders(), (QStringList { kVolume, QStringLiteral("/Applications") }));

    // A bundle under two registered folders is answered once, for the first.
    services.registerFolder(kVolume + QStringLiteral("/Folder"));
    // Far.app is reached both from the volume and from its subfolder, but by the same path.
    EXPECT_EQ(services.applicationPathsForBundleIdentifier(QStringLiteral("com.example.far")),
        QStringList { kVolume + QStringLiteral("/Folder/Far.app") });
}

TEST(LaunchServicesShared, KnowsTheTwoApplicationsFolders)
{
    // Only looks at the shared instance and registers nothing, as a folder added here would stay
    // for the whole process.
    EXPECT_EQ(LaunchServices::shared().registeredFolders(),
        (QStringList { QStringLiteral("/Applications"), home(QStringLiteral("Applications")) }));
}

TEST_F(LaunchServicesTest, FollowsBundlesThatAppearChangeAndGo)
{
    services.registerFolder(QStringLiteral("/Applications"));
    const QString id = QStringLiteral("com.example.moving");
    // Asking before anything is added makes the registry search once, so what follows tests
    // noticing a change and not a first search.
    ASSERT_TRUE(services.applicationPathsForBundleIdentifier(id).isEmpty());

    // Added deep down: only the subfolder's time changes.
    const QString first = QStringLiteral("/Applications/Suite/Deep/Moving.app");
    writeApp(first, id);
    EXPECT_EQ(services.applicationPathsForBundleIdentifier(id), QStringList { first });

    const QString renamed = QStringLiteral("/Applications/Suite/Deep/Renamed.app");
    // The bundle's contents are untouched by this; just the folder that holds it changes. The old
    // path must go as the new one comes.
    ASSERT_TRUE(QDir().rename(first, renamed));
    EXPECT_EQ(services.applicationPathsForBundleIdentifier(id), QStringList { renamed });

    // A new identifier in place: the old one no longer answers.
    writeApp(renamed, QStringLiteral("com.example.other"));
    // The folder holds the same names as before, so comparing listings would miss this: the
    // bundle's own property list has to be looked at again.
    EXPECT_TRUE(services.applicationPathsForBundleIdentifier(id).isEmpty());
    EXPECT_EQ(
        services.applicationPathsForBundleIdentifier(QStringLiteral("com.example.other")), QStringList { renamed });

    // Removes a whole branch at once: Tool.app three levels down and the renamed bundle two levels
    // down must both disappear from the answers.
    ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(QStringLiteral("/Applications/Suite")));
    EXPECT_TRUE(services.applicationPathsForBundleIdentifier(QStringLiteral("com.example.tool")).isEmpty());
    EXPECT_TRUE(services.applicationPathsForBundleIdentifier(QStringLiteral("com.example.other")).isEmpty());
}

TEST_F(LaunchServicesTest, ReadsEveryBundleOfAFolderOfManyOnceAndAgainWhenTheFolderChanges)
{
    // More bundles than the threads that read them, each answering for its
    // own identifier only; some register nothing.
    const QString folder = QStringLiteral("/Applications/Many");
    constexpr int Count = 41;
    auto bundleOf = [&](int index) { return folder + QStringLiteral("/App%1.app").arg(index); };
    auto identifierOf = [](int index) {
        // Every fifth identifier is written with capitals but asked for in small letters, so
        // "COM.Example.Many5" must answer to "com.example.many5".
        return (index % 5 == 0 ? QStringLiteral("COM.Example.Many%1") : QStringLiteral("com.example.many%1")).arg(index);
    };
    // Leaves out 3, 10, 17, 24, 31 and 38: six of the 41 bundles get no property list.
    auto registers = [](int index) { return index % 7 != 3; };
    for (int index = 0; index < Count; ++index) {
        if (registers(index))
            writeApp(bundleOf(index), identifierOf(index));
        else
            ASSERT_TRUE(QDir().mkpath(bundleOf(index) + QStringLiteral("/Contents/MacOS")));
    }
    // Registered after the bundles exist, so the first question finds them all waiting to be read.
    services.registerFolder(folder);
    // Also asks for those without an identifier, which must answer with nothing. Expecting exactly
    // one path for the others would reveal a record filed under the wrong bundle.
    auto expectEveryBundle = [&](int count) {
        for (int index = 0; index < count; ++index) {
            const QStringList expected = registers(index) ? QStringList { bundleOf(index) } : QStringList {};
            EXPECT_EQ(services.applicationPathsForBundleIdentifier(QStringLiteral("com.example.many%1").arg(index)),
                expected)
                << index;
        }
    };
    expectEveryBundle(Count);

    // A bundle added lists the folder again: the others keep their records.
    writeApp(bundleOf(Count), identifierOf(Count));
    // The new index 41 gives 6 modulo 7, so it registers and has to be found next to the earlier
    // ones.
    expectEveryBundle(Count + 1);
}

TEST_F(LaunchServicesTest, WithinTheRecheckIntervalGoneBundlesDropAtOnceNewOnesFollow)
{
    // Built without an interval, unlike the fixture's registry, so it may go on using an earlier
    // search for a while.
    LaunchServices trusting;
    trusting.registerFolder(QStringLiteral("/Applications"));
    // Fills the registry before the disk changes; without this question the next one would simply
    // search afresh.
    ASSERT_EQ(trusting.applicationPathsForBundleIdentifier(QStringLiteral("com.example.tool")).size(), 1);

    ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(QStringLiteral("/Applications/Suite")));
    // Holds with no waiting, so a remembered path has to be checked against the disk before it is
    // given out, even while the search itself is still trusted.
    EXPECT_TRUE(trusting.applicationPathsForBundleIdentifier(QStringLiteral("com.example.tool")).isEmpty());

    const QString added = QStringLiteral("/Applications/Added.app");
    writeApp(added, QStringLiteral("com.example.added"));
    // Asks again and again for up to 20 seconds, because a new bundle may stay unseen until the
    // interval has passed. A single question here could fail although the registry works.
    EXPECT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            return trusting.applicationPathsForBundleIdentifier(QStringLiteral("com.example.added"))
                == QStringList { added };
        },
        20.0));
}

} // namespace

} // namespace LaunchServicesTestFile
