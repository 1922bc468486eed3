// The extensions screen of the main window over a Mac in use: every group
// in the list on the left, its items on the right.

#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/ScanDriving.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/AnimationDuration.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Details/AppListExtensionsVC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/WindowController.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacBrowsers.h"
#include "fixtures/SampleMacExtensions.h"

#include <QLabel>

namespace ExtensionsScreenTestFile {

namespace {

// Takes the group's display name without its spaces, so a group named "Login Items" would be saved
// as "Extensions-screen-LoginItems". The type has to be that of a group in the shared manager's
// list, as the result of the lookup is used at once. remove() edits in place, hence the copy of
// the const name.
QString screenshotName(ExtGroupType type)
{
    const QString name = ExtManager::sharedManager()->extGroups()->findGroupWithType(type, true)->name();
    return QStringLiteral("Extensions-screen-") + QString(name).remove(QLatin1Char(' '));
}

} // namespace

TEST(ExtensionsScreenTest, EveryGroupOfAMacInUseShowsItsItems)
{
    ViewsTestSupport::RunnerScope runner;
    // The factor and the two defaults below are static and outlive the test, so its last lines set
    // each of them again.
    Platform::AnimationDuration::setFactor(0);
    NSUserDefaultsSettings::setShownCoreExtensions(true);
    NSUserDefaultsSettings::setExtItemsFilterType(1);
    SampleMac mac;
    SampleMacExtensions::addTo(mac);
    SampleMacBrowsers::addTo(mac);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(SampleMacExtensions::loadJobs());

    auto delegate = std::make_unique<AppDelegate>();
    // Stands before the window controller is created, so that the notifications of the first scan
    // find it there.
    ScanDriving::ScanNotifications notifications;
    delegate->createWindowController();
    ASSERT_TRUE(ScanDriving::waitForFirstScan(notifications));
    const auto groups = ExtManager::sharedManager()->extGroups();
    // The installation files the query finds come after the scan.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return groups->findGroupWithType(ExtGroupTypeInstallations, true)->countOfItems() == 6; }, 30));

    ApplicationsVC& screen = *delegate->getMainWindowCtrl()->getApplicationsVC();
    // Set by the completion handler. The wait asks for the list's controller as well and does not
    // take it to exist once the handler has run.
    bool shown = false;
    screen.appsListVC()->showScreenState(2, false, [&](bool done) { shown = done; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown && screen.appsListVC()->appListExtVC(); }, 30.0));
    AppListExtensionsVC* list = screen.appsListVC()->appListExtVC();
    ASSERT_TRUE(list);
    // Keeps the loop below from passing over an empty or shortened list without a check.
    ASSERT_EQ(groups->count(), 8);
    QWidget& window = *delegate->getMainWindowCtrl()->window();
    for (qsizetype row = 0; row < groups->count(); ++row) {
        const auto group = groups->groupAtIndex(row);
        SCOPED_TRACE(group->name().toStdString());
        // The row number serves both the group list and the table, so the two must have the same
        // order; otherwise currentGroup() below would differ from the group.
        list->tableView()->selectRow(row);
        // Rows that hold something other than an extension item are left out, because the number
        // is compared with countOfItems().
        const auto itemsShown = [](AppDepExtensionsVC& pane) {
            qsizetype items = 0;
            for (const auto& item : pane.rows()) {
                if (item.is<GenericExtItem>())
                    ++items;
            }
            return items;
        };
        // The pane follows the selection on a later turn.
        Platform::RunLoop::runUntil(
            [&] {
                // Asked for anew on each turn, since the pane may still be null on the first ones.
                AppDepExtensionsVC* shown = screen.appDepExtensionsVC();
                return shown && shown->currentGroup() == group && shown->isVisible()
                    && itemsShown(*shown) == group->countOfItems();
            },
            30.0);
        // A wait that timed out is not asserted; the checks that follow show which of its
        // conditions was not met.
        AppDepExtensionsVC* pane = screen.appDepExtensionsVC();
        ASSERT_TRUE(pane);
        EXPECT_EQ(pane->currentGroup(), group);
        EXPECT_TRUE(pane->isVisible());
        const qsizetype shownItems = itemsShown(*pane);
        EXPECT_EQ(shownItems, group->countOfItems());
        // Equal counts could also be zero and zero.
        EXPECT_GT(shownItems, 0);
        ViewsTestSupport::saveScreenshot(window, screenshotName(group->type()));
    }
    // The window goes while the runner scope and the Mac are still there.
    delegate.reset();
    NSUserDefaultsSettings::setShownCoreExtensions(false);
    NSUserDefaultsSettings::setExtItemsFilterType(0);
    Platform::AnimationDuration::setFactor(1);
}

} // namespace ExtensionsScreenTestFile
