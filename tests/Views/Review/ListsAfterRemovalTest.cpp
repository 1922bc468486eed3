// What a removal took away leaves every list at once: the application the
// helper's request removed, whose bundle the user had put in the Trash, and
// the launch agent of an application removed from the main window, which
// the extensions list as an item of their own.

#include "Views/Review/ReviewFixture.h"

#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/RemoveFromNotificationInfoData.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Views/Details/SelectedFilesDialogPurposeViewController.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

#include <QFileInfo>
#include <QProcess>

namespace ListsAfterRemovalTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;

namespace {

class ListsAfterRemovalTest : public ReviewTest {
protected:
    bool addToMac() override
    {
        SampleMac mac;
        agent = mac.addLaunchAgent(
            "~/Library/LaunchAgents/com.tallyho.mac.helper.plist", "com.tallyho.mac.helper", { "/usr/bin/true" });
        return mac.build();
    }
    static std::shared_ptr<GenericExtGroup> agents()
    {
        return ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeLaunchAgents, true);
    }
    static bool listsAgent(const QString& path)
    {
        for (const auto& item : agents()->items()) {
            if (item->executablePath() == path)
                return true;
        }
        return false;
    }
    static QString listed(const std::shared_ptr<AppsListEntry>& item)
    {
        return item ? RemovalFixture::relatedPaths(item).join(", ") : QString();
    }

    QString agent;
};

} // namespace

TEST_F(ListsAfterRemovalTest, AnApplicationRemovedFromTheMainWindowTakesItsAgentOutOfTheExtensions)
{
    ASSERT_TRUE(listsAgent(agent));
    ASSERT_TRUE(RemovalFixture::relatedFile(tallyho, agent)) << "the agent is one of the application's files";
    const qsizetype agentsBefore = agents()->countOfItems();
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished));
    ScanDriving::flushMainQueue();
    EXPECT_FALSE(QFileInfo::exists(agent));
    EXPECT_FALSE(RemovalFixture::application(RemovalFixture::kTallyho));
    EXPECT_FALSE(listsAgent(agent)) << "an agent gone is no extension to remove again";
    EXPECT_EQ(agents()->countOfItems(), agentsBefore - 1);
}

TEST_F(ListsAfterRemovalTest, TheHelpersRemovalOfAnApplicationInTheTrashTakesItOutOfTheLists)
{
    // The user put the application in the Trash after the scan; the helper
    // hands over the bundle there and what the application left.
    const QString thrown = fromHome(QStringLiteral(".Trash/Tallyho.app"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mv"), { RemovalFixture::kTallyhoBundle, thrown }), 0);
    delegate->setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
    const QString preferences = fromHome(QStringLiteral("Library/Preferences/com.tallyho.mac.plist"));
    delegate->removePaths({ PathForRemove::initWithPath(thrown, 0, RemovalFixture::kTallyho),
        PathForRemove::initWithPath(preferences, 10, RemovalFixture::kTallyho) });
    const auto controller = helpersReviewReady(*delegate);
    ASSERT_TRUE(controller);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    shown.firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::Finished; }, 60.0));
    ScanDriving::flushMainQueue();
    EXPECT_FALSE(QFileInfo::exists(preferences));
    const auto left = RemovalFixture::application(RemovalFixture::kTallyho);
    EXPECT_FALSE(left) << "still listed with " << listed(left).toStdString();
    EXPECT_FALSE(RemovalFixture::leftover(RemovalFixture::kTallyho));
    EXPECT_FALSE(listsAgent(agent));
    // The bundle in the Trash was gone already; its bytes count among those
    // removed, as in the header and the helper's panel.
    const QString header = shown.purposeTitleViewController()->selectedSizeLabel()->text();
    EXPECT_FALSE(header.isEmpty());
    EXPECT_EQ(shown.resultStatus()->text(),
        SelectedFilesLocalizable::cleaningResultTextForBytes(shown.removerDisplayInfo()->calculateTotalSize()));
    EXPECT_TRUE(shown.resultStatus()->text().endsWith(header)) << shown.resultStatus()->text().toStdString();
    controller->window()->hide();
    delegate->closeFastRemoveCtrl();
}

} // namespace ListsAfterRemovalTestFile
