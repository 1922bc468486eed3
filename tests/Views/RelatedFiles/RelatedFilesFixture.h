#pragma once

// The applications screen on the scanned small Mac, with the related-files
// view at hand and a file manager that records what it is asked to show.

#include "RecordingOpener.h"
#include "Removal/RemovalFixture.h"

#include "Model/AppsList/AppsListManager.h"

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Widgets/TableRowView.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "Views/Support/Settled.h"

#include <QApplication>
#include <QTest>
#include <QUrl>

#include <memory>

namespace RelatedFilesFixture {

// Records reveals and opened addresses instead of asking the desktop.
// The screen exists before the scan, as in the program, so that it sees
// the scan start and end.
class RelatedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::URLOpener::setShared(opener);
        screen = std::make_unique<ApplicationsVC>();
        screen->resize(1000, 657);
        screen->show();
        view = screen->appDependenciesVC();
        ASSERT_NE(view, nullptr);
        // The screen's list starts a scan of its own at creation; the items
        // below must come from the scan of the built Mac, which replaces it.
        screen->appsListVC()->setTableUpdateInterval(0.05);
        ASSERT_TRUE(Platform::RunLoop::runUntil([] { return !AppsListManager::GetInstance()->isScanning(); }, 30.0));
        ASSERT_TRUE(RemovalFixture::buildAndScan());
        tallyho = RemovalFixture::application(RemovalFixture::kTallyho);
        marlin = RemovalFixture::application(RemovalFixture::kMarlin);
        bolt = RemovalFixture::application(RemovalFixture::kBoltNut);
        gone = RemovalFixture::leftover(RemovalFixture::kGone);
        pier = RemovalFixture::suite();
        ASSERT_TRUE(tallyho && marlin && bolt && gone && pier);
    }
    void TearDown() override
    {
        screen.reset();
        Platform::URLOpener::setShared(nullptr);
    }

    // The item as the list shows it when the user picks it: the list holds
    // it as its selection, so that the list keeps it when it fills itself
    // again after a change of the files' selection.
    void show(const std::shared_ptr<AppsListEntry>& item, bool leftover = false)
    {
        AppsListVC* list = screen->appsListVC();
        if (list->isLeftoversOnScreen() != leftover)
            list->showScreenState(leftover ? 1 : 0, false, {});
        settle();
        list->setSelectedAppItem(item);
        screen->appsListVCSelectedAppItem(list, item, 0, leftover);
    }
    // Lets the list and the pane show what they owe, and the main queue run
    // what they and the test's last step left to it.
    void settle() const { ASSERT_TRUE(ViewsTestSupport::waitForScreenToSettle(*screen)); }

    CustomOutlineView& outline() const { return *view->outlineView(); }
    Platform::OutlineItem itemAt(qsizetype row) const { return outline().itemAtRow(row); }
    // The row of the related file at the path; -1 for none.
    qsizetype rowOfPath(const QString& path) const
    {
        for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
            const auto file = itemAt(row).as<AppDependencyItem>();
            if (file && file->getPath() == path)
                return row;
        }
        return -1;
    }
    // The key window with the outline as its focus, as the user leaves it
    // after a click in the list of files.
    void focusOutline()
    {
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get(), 30000));
        outline().setFocus();
        settle();
    }

    ViewsTestSupport::RunnerScope runner;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::unique_ptr<ApplicationsVC> screen;
    AppDependenciesVC* view = nullptr;
    std::shared_ptr<AppsListEntry> tallyho;
    std::shared_ptr<AppsListEntry> marlin;
    std::shared_ptr<AppsListEntry> bolt;
    std::shared_ptr<AppsListEntry> gone;
    std::shared_ptr<AppsGroupItem> pier;
};

} // namespace RelatedFilesFixture
