/*
 * Removes a whole made-up application, once to the Trash and once permanently, and checks both
 * what went and what stayed. The fixture writes the files, the Dock's tiles and the login items,
 * then starts a process that logs what it reads of the Dock. The test records the folders that
 * must not change, prepares the file items with one accumulator, unlocks what is locked if the
 * Trash is the goal, and runs them all through one remover. Afterwards it compares the disk, the
 * removal log, the Dock's tiles and the login items with what was there before.
 */
#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/VQLog.h"
#include "Model/AppDependenciesSearch/AppDependencyDocIconItem.h"
#include "Model/AppDependenciesSearch/AppDependencyLoginItem.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/DockChanger.h"
#include "Model/Removal/LockedFilesRemoveAlertManager.h"
#include "Model/Removal/RemoveAccumulator.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeApplicationRemovalTestFile {

using RemovalTest::dockLog;
using RemovalTest::existsWithoutFollowing;
using RemovalTest::runScript;
using RemovalTest::standIns;
using RemovalTest::writeFile;

namespace {

// The fixture's path members call this while the test object is built, so the home directory has
// to be settled before SetUp runs.
QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

const QString kBundle = QStringLiteral("/Applications/Hostile.app");
const QString kOtherBundle = QStringLiteral("/Applications/Mail.app");

// A file that cannot be opened gives a marker, not empty bytes, so a snapshot tells it from an
// empty file. The marker is not JSON, so a log that cannot be read gives no entries.
QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry under the folders, by its path in bytes: a file's content, a
// link's target, "folder" for a folder. Links are not followed.
std::map<QByteArray, QByteArray> snapshot(const QStringList& folders)
{
    // Sorted by name, so two snapshots compare equal whatever order the folders are listed in.
    std::map<QByteArray, QByteArray> entries;
    for (const QString& folder : folders) {
        // The System flag is what makes Qt list broken links. The folders passed in get no entry
        // of their own, only what lies below them.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            const QByteArray name = QFile::encodeName(info.filePath());
            // Asked first, because isDir follows a link and would report a link to a folder as a
            // folder.
            if (info.isSymLink())
                entries[name] = "link to " + QFile::encodeName(info.symLinkTarget());
            else if (info.isDir())
                entries[name] = "folder";
            else
                entries[name] = bytes(info.filePath());
        }
    }
    return entries;
}

// The files of the removal log written last, as original path -> path in
// the Trash (empty for a permanent removal).
std::map<QString, QString> lastLogEntries(const QString& owner)
{
    // The last name in sorted order is taken, so this is the newest log only as long as the names
    // sort by time.
    const QStringList logs = QDir(VQLog::shared().logFolderPath()).entryList(QDir::Files, QDir::Name);
    if (logs.isEmpty())
        return {};
    // A missing key gives an empty object at each level, so an unknown owner ends in an empty map
    // and the caller's size check fails.
    const QJsonObject changes
        = QJsonDocument::fromJson(bytes(VQLog::shared().logFolderPath() + QLatin1Char('/') + logs.last()))
              .object()
              .value(QStringLiteral("changes"))
              .toObject()
              .value(owner)
              .toObject();
    std::map<QString, QString> entries;
    for (const QJsonValue& removed : changes.value(QStringLiteral("removed")).toArray())
        entries[removed.toString()] = QString();
    // Read second, so a path found in both lists keeps its place in the Trash.
    for (const QJsonValue& moved : changes.value(QStringLiteral("moved to trash")).toArray()) {
        entries[moved.toObject().value(QStringLiteral("original path")).toString()]
            = moved.toObject().value(QStringLiteral("path in trash")).toString();
    }
    return entries;
}

// A whole application on a small Mac, with what makes removals hard: names
// that are shell code, a file in a read-only folder, a locked folder, links
// of every kind, Dock tiles and a login item.
class WholeApplicationRemovalTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_THE_PROMPT_IS_ASKED();
        writeFile(kBundle + QStringLiteral("/Contents/Info.plist"),
            Platform::PropertyList::toData(
                QVariantMap { { "CFBundleIdentifier", "com.example.hostile" } }, Platform::PropertyList::Format::Xml));
        writeFile(kBundle + QStringLiteral("/Contents/MacOS/Hostile"), "binary");
        // Names that are shell code; one not even UTF-8.
        for (const QString& name : { QStringLiteral("it's \"quoted\""), QStringLiteral("$(touch /tmp/pwned-1)"),
                 QStringLiteral("`touch /tmp/pwned-2`"), QStringLiteral("line\nfeed; touch /tmp/pwned-3") })
            writeFile(cacheFolder + QLatin1Char('/') + name, "cached");
        // The single byte E9 is not valid UTF-8, so the name is put together in bytes and made
        // with open. That call creates no folders; the cache folder is there from the loop above.
        const QByteArray latin1 = QFile::encodeName(cacheFolder) + "/caf\xe9";
        ::close(::open(latin1.constData(), O_CREAT | O_WRONLY, 0644));
        writeFile(hostileName, "log");
        writeFile(readOnlyFile, "settings");
        // Deleting a file needs write permission on its folder, not on the file. The mode is set
        // after the file is written, as the folder takes no new entries from then on.
        chmod(QFile::encodeName(QFileInfo(readOnlyFile).path()).constData(), 0555);
        writeFile(lockedFolder + QStringLiteral("/state.plist"), "state");
        // Also set last: an immutable folder would refuse the file written into it above.
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(lockedFolder, Platform::FileFlags::UserImmutable));
        writeFile(outsideTarget, "the user's notes");
        writeFile(hardTarget, "another file");
        ASSERT_TRUE(QFile::link(outsideTarget, linkOut));
        // A hard link is a second name for the same file, so removing it must leave Other.txt with
        // its content.
        ASSERT_EQ(::link(QFile::encodeName(hardTarget).constData(), QFile::encodeName(hardLink).constData()), 0);
        ASSERT_TRUE(QFile::link(QStringLiteral("/Users/nobody/missing"), brokenLink));

        // What stays: another application, the user's documents.
        writeFile(kOtherBundle + QStringLiteral("/Contents/Info.plist"), "mail");
        writeFile(mailSettings, "mail settings");

        const QVariantMap spacer { { "tile-data", QVariantMap() }, { "tile-type", "spacer-tile" } };
        // Four tiles: the application by path, a spacer, the application again as a file URL in
        // other letter case with a slash at the end, and Mail. They are written before the process
        // below starts, so that its first reading finds them.
        ASSERT_TRUE(Platform::UserDefaults::setPersistentDomain(
            QVariantMap { { "persistent-apps",
                QVariantList { RemovalTest::dockTile(kBundle, 0, "com.example.hostile"), spacer,
                    RemovalTest::dockTile(
                        QStringLiteral("file:///applications/HOSTILE.app/"), 15, "com.example.hostile"),
                    RemovalTest::dockTile(kOtherBundle, 0, "com.example.mail") } } },
            DockChanger::dockDomainName()));
        m_keeper.start(standIns() + QStringLiteral("/dockkeeper"), { standIns() + QStringLiteral("/Dock.app") });
        ASSERT_TRUE(m_keeper.waitForStarted(10000));
        // Waits for the first reading to be logged, so that a second line later can only come from
        // a restart.
        ASSERT_TRUE(Platform::RunLoop::runUntil([] { return dockLog().size() == 1; }, 20));
        ASSERT_EQ(
            Platform::SessionLoginItemList::appendItem({ QUrl::fromLocalFile(kBundle), QStringLiteral("Hostile") }), 0);
        ASSERT_EQ(
            Platform::SessionLoginItemList::appendItem({ QUrl::fromLocalFile(kOtherBundle), QStringLiteral("Mail") }),
            0);
        NSUserDefaultsSettings::setLogRemovedFiles(true);
    }

    void TearDown() override
    {
        // The process would otherwise run on into the next test and log there too; the wait lets
        // it end first.
        m_keeper.kill();
        m_keeper.waitForFinished(5000);
    }

    const QString cacheFolder = home() + QStringLiteral("/Library/Caches/com.example.hostile");
    // The slashes inside the command split this into nested folders, and the item is the file at
    // the bottom. The full path still holds the substitutions, the spaces and both kinds of
    // quotes.
    const QString hostileName = home() + QStringLiteral("/Library/Logs/Hostile $(touch /tmp/pwned-4) `id` \"q\" 'a'");
    const QString readOnlyFile = home() + QStringLiteral("/Library/Application Support/Hostile/settings.db");
    const QString lockedFolder = home() + QStringLiteral("/Library/Preferences/com.example.hostile.locked");
    const QString outsideTarget = home() + QStringLiteral("/Documents/Notes.txt");
    const QString hardTarget = home() + QStringLiteral("/Documents/Other.txt");
    const QString linkOut = home() + QStringLiteral("/Library/Caches/hostile-notes.link");
    const QString hardLink = home() + QStringLiteral("/Library/Caches/hostile-hard");
    const QString brokenLink = home() + QStringLiteral("/Library/Caches/hostile-broken");
    const QString mailSettings = home() + QStringLiteral("/Library/Preferences/com.example.mail.plist");

private:
    QProcess m_keeper;
};

} // namespace

TEST_P(WholeApplicationRemovalTest, EverythingOfItGoesAndNothingElse)
{
    using namespace RelatedFilesTest;
    const bool permanently = GetParam();
    const QStringList outside { home() + QStringLiteral("/Documents"), kOtherBundle };
    // Taken before any item is made. The Mail settings lie outside these two folders and are
    // compared on their own at the end.
    const auto before = snapshot(outside);

    // The same identifier is the owner under which the log lists the files, and is used to look
    // them up below.
    const auto app = TestApp::make(QStringLiteral("bi:com.example.hostile"));
    const QStringList files { kBundle, cacheFolder, hostileName, readOnlyFile, lockedFolder, linkOut, hardLink,
        brokenLink };
    UnifiedRemover::Items items;
    const auto accumulator = RemoveAccumulator::init();
    for (const QString& path : files) {
        const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 8));
        ASSERT_TRUE(item) << path.toStdString();
        app->list()->addDependencyItem(item, QStringLiteral("Caches"));
        // All the items report to one accumulator, which is how the locked folder is found among
        // the eight paths.
        item->onUnifiedRemoverPrepareForRemove(accumulator);
        items.push_back(item);
    }
    // The Dock and login items run last in the same list. They are not files, so the run has ten
    // items while the log is expected to name eight paths.
    items.push_back(AppDependencyDocIconItem::initWithPath(kBundle));
    items.push_back(AppDependencyLoginItem::initWithPath(kBundle,
        SessionLoginItemRecord::initWithURL(QUrl::fromLocalFile(kBundle), QStringLiteral("Hostile")),
        QStringLiteral("Hostile.app")));

    // A removal to the Trash unlocks the locked items first.
    EXPECT_EQ(accumulator->lockedFilesManager()->lockedItems(), QStringList { lockedFolder });
    // A permanent removal gets no unlocking here, so the remover meets the folder with its flag
    // still set.
    if (!permanently) {
        const auto unlock = CompoundBashScript::makeCompoundBashScript();
        accumulator->lockedFilesManager()->appendUnlockScript(unlock, [] {});
        ASSERT_TRUE(runScript(unlock));
        // If the flags cannot be read, 99 stands in for them and the comparison with 0 fails.
        EXPECT_EQ(Platform::FileFlags::flagsAtPath(lockedFolder).value_or(99), 0u);
    }

    const auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
    EXPECT_EQ(RemovalTest::runToCompletion(remover, items, nullptr, 120), 1);
    EXPECT_TRUE(remover->getNotRemovedInfo()->empty());
    // The file in the read-only folder resisted and was retried with
    // administrator rights, after one prompt for the whole removal.
    EXPECT_EQ(AdministratorPrompt::requests().size(), 1);

    // Every file of the application is gone; in the Trash each is found
    // under the name the log gives, links as links.
    for (const QString& path : files)
        EXPECT_FALSE(existsWithoutFollowing(path)) << path.toStdString();
    const auto logged = lastLogEntries(QStringLiteral("bi:com.example.hostile"));
    // Together with the search for each path below, the equal size means that the log names these
    // eight files and no others.
    EXPECT_EQ(logged.size(), size_t(files.size()));
    for (const QString& path : files) {
        const auto entry = logged.find(path);
        ASSERT_NE(entry, logged.end()) << path.toStdString();
        // A permanent removal is logged without a place in the Trash, so the entry is empty in
        // that mode and filled in the other.
        EXPECT_EQ(entry->second.isEmpty(), permanently) << path.toStdString();
        if (!permanently) {
            EXPECT_TRUE(existsWithoutFollowing(entry->second)) << entry->second.toStdString();
        }
    }
    if (!permanently) {
        // The link in the Trash still points to the notes, so the link was moved and not the file
        // behind it.
        EXPECT_EQ(QFileInfo(logged.at(linkOut)).symLinkTarget(), outsideTarget);
        // Asks for the link itself, since exists() follows links and would be false for one whose
        // target is missing.
        EXPECT_TRUE(QFileInfo(logged.at(brokenLink)).isSymLink());
        EXPECT_TRUE(QFile::exists(logged.at(cacheFolder) + QStringLiteral("/line\nfeed; touch /tmp/pwned-3")));
    }
    // The links' targets and everything else outside the selection stay,
    // byte for byte; no name was ever run.
    EXPECT_EQ(snapshot(outside), before);
    EXPECT_EQ(bytes(mailSettings), QByteArrayLiteral("mail settings"));
    for (const char* marker : { "/tmp/pwned-1", "/tmp/pwned-2", "/tmp/pwned-3", "/tmp/pwned-4" })
        EXPECT_FALSE(existsWithoutFollowing(QString::fromLatin1(marker))) << marker;

    // The Dock lost both tiles of the application in one write, kept the
    // spacer and the other tile, and restarts once.
    const auto tiles = DockChanger::GetInstance().getDockApps();
    ASSERT_TRUE(tiles);
    // Four tiles less the two of the application. The order is kept, so the spacer is at 0 and
    // Mail at 1.
    ASSERT_EQ(tiles->size(), 2);
    EXPECT_EQ(DockChanger::getDockAppPath(tiles->at(1)), kOtherBundle);
    const auto later = CompoundBashScript::makeCompoundBashScript();
    DockChanger::GetInstance().relaunchDockIfNeededWithDelayedTasks(later, [] {});
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return dockLog().size() == 2; }, 20));
    // The spacer has no path, which is why nothing stands between the colon and the bar.
    EXPECT_EQ(dockLog().last(), QStringLiteral("read 2 tiles:  | /Applications/Mail.app"));

    // Only the application's login item went.
    const auto loginItems = Platform::SessionLoginItemList::items();
    ASSERT_EQ(loginItems.size(), 1);
    EXPECT_EQ(loginItems.first().displayName, QStringLiteral("Mail"));
}

// Each mode runs with a fixture of its own, so the files, tiles and login items are set up anew
// for the second one.
INSTANTIATE_TEST_SUITE_P(BothModes, WholeApplicationRemovalTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Permanently" : "ToTheTrash"; });

} // namespace WholeApplicationRemovalTestFile
