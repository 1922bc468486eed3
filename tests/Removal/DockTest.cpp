/*
 * Takes an icon's removal from the stored Dock preferences through UnifiedRemover and DockChanger
 * to the restart of a running Dock. The tests share the Dock's preferences file, which they
 * prepare before acting, and a log in which the Dock notes each list it reads. Removal changes the
 * stored list first; the running Dock shows it after a relaunch. The later tests make the stored
 * list unreadable or malformed and check that it is neither overwritten nor taken as proof that an
 * icon is gone.
 */
#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/AppDependencyDocIconItem.h"
#include "Model/Removal/DockChanger.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RemovalTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace DockTestFile {

using RemovalTest::dockLog;
using RemovalTest::standIns;

TEST(DockTest, RemovedTilesGoInOneWriteAndTheDockRestartsOnce)
{
    // A tile without a path: it can match no app and must survive the removal. In the log it
    // appears as an empty entry.
    const QVariantMap spacer { { "tile-data", QVariantMap() }, { "tile-type", "spacer-tile" } };
    // Notes is stored twice, once as a plain path and once as a file URL with other letter case
    // and a trailing slash. Both have to match the single item removed below. The orientation is
    // there to show that unrelated settings survive the write.
    ASSERT_TRUE(Platform::UserDefaults::setPersistentDomain(
        QVariantMap { { "persistent-apps",
                          QVariantList { RemovalTest::dockTile("/Applications/Notes.app", 0, "com.example.notes"),
                              spacer, RemovalTest::dockTile("file:///applications/NOTES.app/", 15, "com.example.notes"),
                              RemovalTest::dockTile("/Applications/Mail.app", 0, "com.example.mail") } },
            { "orientation", "left" } },
        DockChanger::dockDomainName()));
    QProcess keeper;
    // Started after the list is stored, so that the Dock's first read finds all four tiles.
    keeper.start(standIns() + QStringLiteral("/dockkeeper"), { standIns() + QStringLiteral("/Dock.app") });
    ASSERT_TRUE(keeper.waitForStarted(10000));
    // The Dock runs in another process, so its log is polled for a limited time instead of being
    // read at once.
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return dockLog().size() == 1; }, 20));
    EXPECT_TRUE(dockLog().first().startsWith(QStringLiteral("read 4 tiles: /Applications/Notes.app")));

    const auto item = AppDependencyDocIconItem::initWithPath(QStringLiteral("/Applications/Notes.app"));
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
    EXPECT_EQ(RemovalTest::runToCompletion(remover, { item }, nullptr), 1);
    EXPECT_TRUE(remover->getNotRemovedInfo()->empty());
    const auto tiles = DockChanger::GetInstance().getDockApps();
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->size(), 2) << "both spellings dropped, the spacer and the other tile kept";
    // Of four tiles two are left, in their old order: the spacer at 0 and Mail at 1.
    EXPECT_EQ(DockChanger::getDockAppPath(tiles->at(1)), QStringLiteral("/Applications/Mail.app"));
    EXPECT_EQ(
        Platform::UserDefaults::persistentDomainForName(DockChanger::dockDomainName()).value("orientation"), "left");
    EXPECT_EQ(dockLog().size(), 1) << "the running Dock still shows the old list";

    const auto later = CompoundBashScript::makeCompoundBashScript();
    int completions = 0;
    DockChanger::GetInstance().relaunchDockIfNeededWithDelayedTasks(later, [&] { ++completions; });
    // The callback has already run, exactly once, by the time the call returns.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(later->isEmpty()) << "the Dock quit when asked";
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return dockLog().size() == 2; }, 20));
    // The gap before the bar is the spacer's empty path.
    EXPECT_EQ(dockLog().last(), QStringLiteral("read 2 tiles:  | /Applications/Mail.app"));

    // No write since: no restart.
    DockChanger::GetInstance().relaunchDockIfNeededWithDelayedTasks(later, [&] { ++completions; });
    // The callback runs even when there is nothing to restart, so a caller can wait for it either
    // way.
    EXPECT_EQ(completions, 2);
    // Leaves time for an unwanted restart to reach the log; checked at once, the count would be 2
    // in any case.
    Platform::RunLoop::runFor(1.5);
    EXPECT_EQ(dockLog().size(), 2);
    keeper.kill();
    keeper.waitForFinished(5000);
}

// A Dock whose stored list cannot be read keeps it byte for byte, its icon
// is reported not removed, and the icon's own check (which the review's
// already-removed check asks) does not take it for gone either.
TEST(DockTest, AnIconOfADockThatCannotBeReadIsNeverTakenForRemoved)
{
    // The file is written directly, since the broken contents below could not be stored through
    // UserDefaults.
    const QString plist = Platform::UserDefaults::pathForDomain(DockChanger::dockDomainName());
    const QString notes = QStringLiteral("/Applications/Notes.app");
    // A valid list that does hold the icon, so in the first case nothing but the permissions can
    // stand in the way.
    const QByteArray stored = Platform::PropertyList::toData(
        QVariantMap { { "persistent-apps", QVariantList { RemovalTest::dockTile(notes, 0, "com.example.notes") } } },
        Platform::PropertyList::Format::Binary);
    struct Case {
        const char* what;
        QByteArray content;
        QFileDevice::Permissions permissions;
    };
    const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The cases fail at three stages: the file cannot be opened, its text breaks off inside a key,
    // or it parses but holds a dictionary where the list of tiles belongs.
    const Case cases[] = {
        { "unreadable", stored, QFileDevice::WriteOwner },
        { "not a property list", QByteArrayLiteral("<?xml version=\"1.0\"?><plist><dict><key>persis"), readWrite },
        { "tiles not a list",
            Platform::PropertyList::toData(
                QVariantMap { { "persistent-apps", QVariantMap { { "0", RemovalTest::dockTile(notes, 0, "x") } } } },
                Platform::PropertyList::Format::Binary),
            readWrite },
    };
    for (const Case& c : cases) {
        RemovalTest::writeFile(plist, c.content);
        ASSERT_TRUE(QFile::setPermissions(plist, c.permissions)) << c.what;
        const auto item = AppDependencyDocIconItem::initWithPath(notes);
        const auto row = RemoveDisplayAppDependencyItem::initWithAppDependencyItem(item);
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
        EXPECT_EQ(RemovalTest::runToCompletion(remover, { item }, nullptr), 1) << c.what;
        // The one item must be reported as not removed. An unreadable list says nothing about the
        // icon, so both checks below must answer false as well.
        EXPECT_EQ(remover->getNotRemovedInfo()->size(), 1u) << c.what;
        EXPECT_FALSE(item->checkIsRemovedByUser()) << c.what;
        EXPECT_FALSE(row->isActuallyRemoved()) << c.what;
        // Reading is allowed again before the comparison, as the first case denies it even to the
        // owner.
        ASSERT_TRUE(QFile::setPermissions(plist, readWrite)) << c.what;
        QFile file(plist);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(file.readAll(), c.content) << c.what << ": left as it was";
    }
    // A Dock that stores no preferences at all, or a list without the
    // tile, holds no icon of it.
    const auto item = AppDependencyDocIconItem::initWithPath(notes);
    ASSERT_TRUE(QFile::remove(plist));
    // The same item is asked here and again after the next write, so its answer has to follow the
    // stored list. A missing file counts as a known absence, unlike one that cannot be read.
    EXPECT_TRUE(item->checkIsRemovedByUser());
    ASSERT_TRUE(Platform::UserDefaults::setPersistentDomain(
        QVariantMap { { "persistent-apps", QVariantList { RemovalTest::dockTile("/Applications/Mail.app", 0, "m") } } },
        DockChanger::dockDomainName()));
    EXPECT_TRUE(item->checkIsRemovedByUser());
}

TEST(DockTest, TilesAreNeverWrittenOverADockThatCannotBeRead)
{
    // The Dock's list is read again when the edited tiles are written: if
    // the file cannot be read by then, writing the tiles alone would lose
    // every other setting of the Dock.
    const QString plist = Platform::UserDefaults::pathForDomain(DockChanger::dockDomainName());
    // The tile size and orientation are what a write of the tiles alone would lose.
    const QByteArray stored = Platform::PropertyList::toData(
        QVariantMap { { "persistent-apps", QVariantList {} }, { "tilesize", 48 }, { "orientation", "left" } },
        Platform::PropertyList::Format::Binary);
    RemovalTest::writeFile(plist, stored);
    // Only reading is taken away. The owner may still write, so it is the failed read that has to
    // stop the save. Root would read the file regardless, so this needs an ordinary user.
    ASSERT_TRUE(QFile::setPermissions(plist, QFileDevice::WriteOwner));
    EXPECT_FALSE(DockChanger::GetInstance().saveDockApps({}));
    ASSERT_TRUE(QFile::setPermissions(plist, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile file(plist);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the raw bytes, so even rewriting the same settings in another form would be
    // noticed.
    EXPECT_EQ(file.readAll(), stored);
}

} // namespace DockTestFile
