#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/AppDependencyDocIconItem.h"
#include "Model/Removal/DockChanger.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RemovalTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using RemovalTest::dockLog;
using RemovalTest::standIns;

TEST(DockTest, RemovedTilesGoInOneWriteAndTheDockRestartsOnce)
{
    const QVariantMap spacer { { "tile-data", QVariantMap() }, { "tile-type", "spacer-tile" } };
    ASSERT_TRUE(Platform::UserDefaults::setPersistentDomain(
        QVariantMap { { "persistent-apps",
                          QVariantList { RemovalTest::dockTile("/Applications/Notes.app", 0, "com.example.notes"),
                              spacer, RemovalTest::dockTile("file:///applications/NOTES.app/", 15, "com.example.notes"),
                              RemovalTest::dockTile("/Applications/Mail.app", 0, "com.example.mail") } },
            { "orientation", "left" } },
        DockChanger::dockDomainName()));
    QProcess keeper;
    keeper.start(standIns() + QStringLiteral("/dockkeeper"), { standIns() + QStringLiteral("/Dock.app") });
    ASSERT_TRUE(keeper.waitForStarted(10000));
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return dockLog().size() == 1; }, 20));
    EXPECT_TRUE(dockLog().first().startsWith(QStringLiteral("read 4 tiles: /Applications/Notes.app")));

    const auto item = AppDependencyDocIconItem::initWithPath(QStringLiteral("/Applications/Notes.app"));
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
    EXPECT_EQ(RemovalTest::runToCompletion(remover, { item }, nullptr), 1);
    EXPECT_TRUE(remover->getNotRemovedInfo()->empty());
    const auto tiles = DockChanger::GetInstance().getDockApps();
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->size(), 2) << "both spellings dropped, the spacer and the other tile kept";
    EXPECT_EQ(DockChanger::getDockAppPath(tiles->at(1)), QStringLiteral("/Applications/Mail.app"));
    EXPECT_EQ(
        Platform::UserDefaults::persistentDomainForName(DockChanger::dockDomainName()).value("orientation"), "left");
    EXPECT_EQ(dockLog().size(), 1) << "the running Dock still shows the old list";

    const auto later = CompoundBashScript::makeCompoundBashScript();
    int completions = 0;
    DockChanger::GetInstance().relaunchDockIfNeededWithDelayedTasks(later, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(later->isEmpty()) << "the Dock quit when asked";
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return dockLog().size() == 2; }, 20));
    EXPECT_EQ(dockLog().last(), QStringLiteral("read 2 tiles:  | /Applications/Mail.app"));

    // No write since: no restart.
    DockChanger::GetInstance().relaunchDockIfNeededWithDelayedTasks(later, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    Platform::RunLoop::runFor(1.5);
    EXPECT_EQ(dockLog().size(), 2);
    keeper.kill();
    keeper.waitForFinished(5000);
}
