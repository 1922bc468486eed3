// The helper's watch of the Trash: changes settled into one reading 2.0 s
// after the last, new folders searched 2.0 s after they came, only real
// applications of others reported; the names the main program announced
// before its own removals, dropped 5.0 s after it said it was done; and the
// helper's end when its own bundle goes.

#include "Core/PathsGenerator.h"
#include "Helper/AppsInTrashWatcher.h"
#include "Helper/UI/AppDelegate.h"
#include "Model/Leftovers/FileMessage.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/UI/ManualClock.h"
#include "TestSupport.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <functional>

namespace TrashWatchingTestFile {

namespace {

QString trash()
{
    return PathsGenerator::GetInstance().buildTrashDirectory();
}

QString fromHome(const QString& relative)
{
    return PathsGenerator::GetInstance().getHomeDirectory() + QLatin1Char('/') + relative;
}

// One rename makes the whole bundle appear in the Trash at once, so the watcher does not meet a
// half-copied application. Both places must be on the same volume.
bool moveToTrash(const QString& path, const QString& name = {})
{
    return QDir().rename(path, trash() + QLatin1Char('/') + (name.isEmpty() ? QFileInfo(path).fileName() : name));
}

class Reports : public Helper::AppsInTrashWatcherListener {
public:
    void onAppMovedToTrash(const std::shared_ptr<Platform::Bundle>& bundle) override
    {
        // Cuts off the Trash folder and the slash after it, so an application deeper down keeps
        // its folders: "Stuff/A.app".
        paths << bundle->bundlePath().mid(trash().size() + 1);
    }
    // For applications found in one reading the tests do not rely on an order, so they compare a
    // sorted copy.
    QStringList sorted() const
    {
        QStringList copy = paths;
        copy.sort();
        return copy;
    }
    QStringList paths;
};

class TrashWatchingTest : public ::testing::Test {
protected:
    // The clock must be in place before a watcher exists, since the quiet periods are measured
    // with it.
    void SetUp() override { Platform::Clock::setShared(clock); }
    void TearDown() override { Platform::Clock::setShared(nullptr); }

    // Takes in the watch's first notice before the test begins. What lies in the Trash by then
    // counts as known, so the sample files must be built before this call.
    void startWatching()
    {
        watcher = Helper::AppsInTrashWatcher::initWithListener(reports);
        ASSERT_TRUE(watcher->trashWatcher()->isWatching());
        // The watch tells once when it stands; nothing is new then.
        ASSERT_TRUE(waitForChange());
        clock->advance(2.0);
        ASSERT_TRUE(reports->paths.isEmpty());
    }
    // The file system's news reached the watcher.
    bool waitForChange()
    {
        // Two kinds of time meet here. The file system's events need the real run loop, while the
        // 2.0 s of quiet pass on the manual clock, so an update stays pending until the test
        // advances it.
        const bool seen
            = Platform::RunLoop::runUntil([this] { return watcher->trashWatcher()->hasPendingUpdate(); }, 30.0);
        // Lets the rest of a burst of events arrive; one that came after the clock was advanced
        // would begin the quiet period anew and shift the expected moment.
        Platform::RunLoop::runFor(0.2);
        return seen;
    }

    const std::shared_ptr<Platform::ManualClock> clock = std::make_shared<Platform::ManualClock>();
    const std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::shared_ptr<Helper::AppsInTrashWatcher> watcher;
};

} // namespace

TEST_F(TrashWatchingTest, ApplicationsMovedTogetherAreReportedOnceEachAfterOneQuietPeriodAndOnlyOthersReal)
{
    SampleMac mac;
    QStringList moved;
    for (const char* name : { "Alpha", "Beta", "Gamma" })
        moved << mac.addApplication(
            { .name = name, .bundleId = QStringLiteral("com.x.") + name, .folder = "~/Desktop" });
    const QString nameless
        = mac.addApplication({ .name = "Nameless", .bundleId = "com.x.nameless", .folder = "~/Desktop" });
    moved << nameless;
    // The identifier is in lower case here, while the helper's below has capitals. Neither of the
    // program's own bundles may be reported.
    moved << mac.addApplication({ .name = "Brisko", .bundleId = "com.oruvex.brisko-pro", .folder = "~/Desktop" });
    moved << mac.addApplication(
        { .name = "Brisko Helper", .bundleId = "com.oruvex.Brisko-Pro-Helper", .folder = "~/Desktop" });
    moved << mac.addPreferencePane({ .name = "Pane", .bundleId = "com.x.pane", .folder = "~/Desktop" });
    moved << mac.addFile("~/Desktop/notes.txt", 3);
    // Already in the Trash when the watch begins, so it must not appear in the reports.
    mac.addApplication({ .name = "Old", .bundleId = "com.x.old", .folder = "~/.Trash" });
    Platform::Error error;
    ASSERT_TRUE(mac.build(&error)) << error.localizedDescription().toStdString();
    // A bundle that names no identifier.
    const QString plist = nameless + QStringLiteral("/Contents/Info.plist");
    QVariantMap keys = Platform::PropertyList::readFile(plist).value_or(QVariant()).toMap();
    keys.remove(QStringLiteral("CFBundleIdentifier"));
    // The bundle is changed before it is moved, so the watcher finds it without an identifier from
    // the start.
    ASSERT_TRUE(Platform::PropertyList::writeFile(plist, keys, Platform::PropertyList::Format::Xml));
    startWatching();

    // Eight entries go in together, and three of them are to be reported. The moves must settle
    // into one reading.
    for (const QString& path : moved)
        ASSERT_TRUE(moveToTrash(path));
    ASSERT_TRUE(waitForChange());
    clock->advance(1.9);
    EXPECT_TRUE(reports->paths.isEmpty()) << "nothing before the Trash was quiet for 2.0 s";
    // 1.9 and 0.1 make exactly 2.0 seconds: the reading is due when the period is reached, not
    // after it.
    clock->advance(0.1);
    EXPECT_EQ(reports->sorted(), (QStringList { "Alpha.app", "Beta.app", "Gamma.app" }));

    // Put back and thrown away again: reported again. Emptied: nothing.
    ASSERT_TRUE(QDir().rename(trash() + "/Beta.app", fromHome("Desktop/Beta.app")));
    ASSERT_TRUE(waitForChange());
    // This reading notices that Beta.app is gone. Without it, moving out and back would settle
    // into one reading with the same listing as before, and nothing would be new.
    clock->advance(2.0);
    ASSERT_TRUE(moveToTrash(fromHome("Desktop/Beta.app")));
    ASSERT_TRUE(waitForChange());
    clock->advance(2.0);
    EXPECT_EQ(reports->paths.count("Beta.app"), 2);
    reports->paths.clear();
    ASSERT_TRUE(QDir(trash()).removeRecursively() && QDir().mkpath(trash()));
    Platform::RunLoop::runFor(0.3);
    // Covers the 2.0 s of quiet and the 2.0 s after which a new folder would be searched.
    clock->advance(4.0);
    EXPECT_TRUE(reports->paths.isEmpty());
}

TEST_F(TrashWatchingTest, AFolderIsSearchedLevelByLevelTwoSecondsAfterItCameAndNeverInsideAnApplication)
{
    SampleMac mac;
    mac.addApplication({ .name = "A", .bundleId = "com.x.a", .folder = "~/Desktop/Stuff" });
    mac.addApplication({ .name = "B", .bundleId = "com.x.b", .folder = "~/Desktop/Stuff/Sub" });
    mac.addApplication({ .name = "C", .bundleId = "com.x.c", .folder = "~/Desktop/Stuff/Sub/Deeper/Deepest" });
    // Lies inside A.app, which is itself an application; the search must report A.app and not go
    // into it.
    mac.addApplication({ .name = "Nested", .bundleId = "com.x.nested", .folder = "~/Desktop/Stuff/A.app/Contents" });
    // In the Trash before the watch begins, so it is a known folder and gets no search of its own.
    mac.addFolder("~/.Trash/Kept", 0);
    mac.addApplication({ .name = "Late", .bundleId = "com.x.late", .folder = "~/Desktop" });
    ASSERT_TRUE(mac.build());
    startWatching();

    ASSERT_TRUE(moveToTrash(fromHome("Desktop/Stuff")));
    ASSERT_TRUE(waitForChange());
    clock->advance(2.0);
    EXPECT_EQ(reports->paths, QStringList { "Stuff/A.app" }) << "its direct entries are read with it";
    // The searches are due 2.0 s after the reading, that is 4.0 s after the move; at 3.9 s nothing
    // more may have come.
    clock->advance(1.9);
    EXPECT_EQ(reports->paths.size(), 1);
    clock->advance(0.1);
    // The folder's own search, and Sub's (an entry of the folder read with
    // it): what was reported already adds nothing to an open panel.
    EXPECT_EQ(reports->paths.count("Stuff/A.app"), 2);
    // Once from the search of Stuff, which goes down through its folders, and once from the search
    // of Sub. A.app also reaches two, from the first reading and from the search of Stuff.
    EXPECT_EQ(reports->paths.count("Stuff/Sub/B.app"), 2);
    EXPECT_EQ(reports->paths.count("Stuff/Sub/Deeper/Deepest/C.app"), 2);
    EXPECT_FALSE(reports->paths.join(' ').contains("Nested"));

    // Into a folder that was in the Trash before: the Trash's own listing
    // does not change.
    reports->paths.clear();
    ASSERT_TRUE(QDir().rename(fromHome("Desktop/Late.app"), trash() + "/Kept/Late.app"));
    Platform::RunLoop::runFor(0.3);
    clock->advance(6.0);
    EXPECT_TRUE(reports->paths.isEmpty());
}

namespace {

// An empty path means the message could not be saved. The file stays until the delegate reads it.
QString writeFileMessage(const std::shared_ptr<FileMessage>& message)
{
    const QString path = message->saveToFile();
    EXPECT_FALSE(path.isEmpty());
    return path;
}

} // namespace

TEST_F(TrashWatchingTest, AnnouncedNamesAreNotOfferedUntilFiveSecondsAfterTheClearMessage)
{
    const auto delegate = std::make_shared<Helper::AppDelegate>();
    // Puts the Trash in front of the name, because a path elsewhere is not matched, whatever its
    // name.
    const auto excluded = [&](const char* relative) { return delegate->isExcluded(trash() + "/" + relative); };
    EXPECT_FALSE(excluded("Foo.app")) << "nothing is announced at first";

    const QString first = writeFileMessage(
        FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { "/Applications/Foo.app" }));
    delegate->processOpenFileWithPath(first);
    EXPECT_FALSE(QFileInfo::exists(first)) << "a message is read once";
    delegate->processOpenFileWithPath(writeFileMessage(
        FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { "/Applications/Foo Beta.app" })));
    // What decides is how the first name below the Trash begins, capitals included. With "Foo"
    // announced, "Foo 2.app" matches, as does "Foo Tools/Bar.app" through its folder;
    // "Folder/Foo.app" does not, since "Folder" begins with "Fol", and neither does "foo.app".
    const struct {
        const char* relative;
        bool excluded;
    } cases[] = {
        { "Foo 2.app", true },
        { "Foo Beta.app", true },
        { "Bar.app", false },
        { "Folder/Foo.app", false },
        { "Foo Tools/Bar.app", true },
        { "foo.app", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(excluded(c.relative), c.excluded) << c.relative;
    EXPECT_FALSE(delegate->isExcluded("/Applications/Foo.app")) << "only what lies in the Trash";

    // A file that is no message is left where it is.
    const QString other = fromHome("Desktop/clear.txt");
    ASSERT_TRUE(QDir().mkpath(fromHome("Desktop")));
    QFile file(other);
    // Opening for writing is enough to create the empty file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    delegate->processOpenFileWithPath(other);
    EXPECT_TRUE(QFileInfo::exists(other));

    delegate->processOpenFileWithPath(
        writeFileMessage(FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths()));
    // The 5.0 s run from the clear message. Bar.app is announced at 3.0 s, the names are still
    // held at 4.9 s, and at 5.0 s the older ones go.
    clock->advance(3.0);
    delegate->processOpenFileWithPath(writeFileMessage(
        FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { "/Applications/Bar.app" })));
    clock->advance(1.9);
    EXPECT_TRUE(excluded("Foo.app")) << "kept for 5.0 s";
    // Foo, Foo Beta and Bar: one entry for each message that announced a name. The clear message
    // adds none and at 5.0 s takes away the two that were there when it came.
    EXPECT_EQ(delegate->excluders().size(), 3u);
    clock->advance(0.1);
    EXPECT_FALSE(excluded("Foo.app"));
    EXPECT_FALSE(excluded("Foo Beta.app"));
    EXPECT_TRUE(excluded("Bar.app")) << "announced after the clear message";
    EXPECT_EQ(delegate->excluders().size(), 1u);
}

namespace {

// A copy of the helper's bundle at the path, started as the login item
// would start it; false when it did not come up.
bool startHelperCopy(QProcess& helper, const QString& copy, QByteArray& output)
{
    const QString original
        = TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app");
    // The tests delete or move the bundle, so they work on a copy. The -a option keeps permissions
    // and links, without which the copied program might not start.
    if (QProcess::execute(QStringLiteral("/bin/cp"), { QStringLiteral("-a"), original, copy }) != 0)
        return false;
    // Must be set before the start, so that the line awaited below is seen whichever channel it is
    // written to.
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(copy + QStringLiteral("/Contents/MacOS/Brisko Helper"), {});
    if (!helper.waitForStarted(30000))
        return false;
    // A started process is not yet a helper at work, so its own message is awaited. readAll()
    // empties the buffer, hence the output is collected, which also keeps a message that arrives
    // in two pieces whole.
    return Platform::RunLoop::runUntil(
        [&] {
            output += helper.readAll();
            return output.contains(" started.");
        },
        30.0);
}

bool touch(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

TEST(HelperProgram, EndsWhenItsOwnBundleGoes)
{
    const QString folder = fromHome("Stuff");
    const QString copy = folder + QStringLiteral("/Brisko Helper.app");
    const QString thrownAway = trash() + QStringLiteral("/Brisko Helper.app");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(trash()));
    const struct {
        const char* how;
        std::function<bool()> go;
    } cases[] = {
        // Deepest entries first, the bundle's own folder last.
        { "removed", [&] { return QDir(copy).removeRecursively(); } },
        { "moved to the Trash", [&] { return QDir().rename(copy, thrownAway); } },
    };
    // Both rounds use the same path for the copy; each way of going leaves it free for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // New for each round. If an assertion leaves the test early, its destructor ends a process
        // that is still running.
        QProcess helper;
        QByteArray output;
        ASSERT_TRUE(startHelperCopy(helper, copy, output)) << output.toStdString();

        // A change inside it or beside it is no reason to end.
        ASSERT_TRUE(touch(copy + QStringLiteral("/touched")));
        ASSERT_TRUE(touch(copy + QStringLiteral("/Contents/Resources/touched")));
        ASSERT_TRUE(touch(folder + QStringLiteral("/beside")));
        // False is the good result here: the helper was still running after 1.5 s in which it
        // could have reacted to the three new files.
        EXPECT_FALSE(helper.waitForFinished(1500));

        ASSERT_TRUE(c.go());
        // However busy the machine, the end comes; a helper that missed the
        // removal would run on until it is killed.
        EXPECT_TRUE(helper.waitForFinished(30000))
            << "the helper still runs without its bundle: " << (output + helper.readAll()).toStdString();
        // It must end by itself; a crash would also finish the process but is not the expected
        // end.
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        // Reached because the checks above are not fatal, so a helper that kept running is ended
        // before the next round.
        if (helper.state() != QProcess::NotRunning) {
            helper.kill();
            helper.waitForFinished(30000);
        }
        // In the first round nothing was moved to the Trash; removing a folder that does not exist
        // counts as success.
        ASSERT_TRUE(QDir(thrownAway).removeRecursively());
    }
}

} // namespace TrashWatchingTestFile
