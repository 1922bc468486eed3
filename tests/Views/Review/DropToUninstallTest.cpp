// Applications dropped on the main window, opened with the program or
// chosen in the File menu: what is accepted, the session that finds them,
// the review it opens, the alerts for what is never offered, and drops
// refused while a review removes.

#include "Views/Review/ReviewFixture.h"

#include "Model/AppsList/AddAppsOperation.h"
#include "TestSupport.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Views/Controls/DashedBorderedView.h"
#include "Views/Dialogs/DragAndDropToUninstallOverlayVC.h"
#include "Views/Dialogs/DragAndDropToUninstallOverlayView.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/DropAppToUninstallModel.h"
#include "Views/Main/DropAppToUninstallView.h"
#include "Views/Main/DropAppToUninstallViewInner.h"
#include "Views/Main/MainWindowContentView.h"
#include "Views/Main/SplitViewWithDivider.h"
#include "fixtures/SampleMac.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QMimeData>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

namespace DropToUninstallTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;
using RemovalFixture::home;

namespace {

const QString kCalculator = QStringLiteral("/Applications/Calculator.app");
const QString kOwnCopy = QStringLiteral("/Applications/Brisko.app");

// Puts specimens for the drops tried here on the fixture's Mac and offers two ways in: the
// coordinator's calls, with paths, and drag events sent to the window. Tests wait with
// waitForDropReview() before they read appRows(), which needs an open review.
class DropTest : public ReviewTest {
protected:
    // Calculator carries an Apple bundle identifier and Brisko the running program's own, both for
    // the alert test; Thrown already lies in the Trash. The links come after the build, and a
    // failure of any of these steps answers false.
    bool addToMac() override
    {
        SampleMac mac;
        mac.addApplication({ .name = "Calculator", .bundleId = "com.apple.calculator" });
        mac.addApplication({ .name = "Brisko", .bundleId = Platform::Bundle::mainBundle()->bundleIdentifier() });
        mac.addApplication({ .name = "Thrown", .bundleId = "com.thrown.away", .folder = "~/.Trash" });
        mac.addPreferencePane({ .name = "Knobs", .bundleId = "com.knobs.pane" });
        mac.addFile("~/Documents/notes.txt", 10);
        return mac.build() && alias(RemovalFixture::kTallyhoBundle, fromHome("Desktop/Tallyho alias"))
            && alias(home() + "/.Trash/Thrown.app", fromHome("Desktop/Thrown alias"));
    }
    static bool alias(const QString& target, const QString& path)
    {
        // QFile::link does not overwrite, so a link left at this path goes first. The result is
        // ignored, since finding nothing to remove is no failure.
        QFile::remove(path);
        return QFile::link(target, path);
    }

    DragAndDropManager& coordinator() const { return delegate->dragAndDropManager(); }
    DropAppToUninstallView& dropView() const { return *screen().dropAppToUninstallView(); }
    // A drag of these files entering the window over the list; answers
    // whether the window took it.
    bool dragInto(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        // Kept in a member because the events hold only a pointer to it and drop() sends the same
        // files again.
        dragged.setUrls(urls);
        const QPoint point = screen().splitView()->geometry().center();
        QDragEnterEvent enter(point, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the window's decision can be read from the
        // event at once.
        QCoreApplication::sendEvent(&screen(), &enter);
        return enter.isAccepted();
    }
    void leave()
    {
        QDragLeaveEvent leaving;
        QCoreApplication::sendEvent(&screen(), &leaving);
    }
    // Needs a dragInto() before it: the files dropped are those left in the member by the last
    // drag.
    bool drop()
    {
        QDropEvent dropping(QPointF(screen().splitView()->geometry().center()), Qt::CopyAction, &dragged,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&screen(), &dropping);
        return dropping.isAccepted();
    }
    QMimeData dragged;
    // The dropped applications' review, once it stands.
    bool waitForDropReview() const
    {
        return Platform::RunLoop::runUntil(
            [&] {
                // Three conditions: a review is open, it came from a drop and not from the list,
                // and it has reached its resting place at (0, 0) rather than still sliding in. The
                // order matters, as the later ones dereference the review.
                return review() && review()->specificRemoveInfo()->dragAndDrop() && review()->pos() == QPoint(0, 0);
            },
            60.0);
    }
    std::vector<std::shared_ptr<RemoveDisplayAppItem>> appRows() const
    {
        std::vector<std::shared_ptr<RemoveDisplayAppItem>> rows;
        // Rows of other kinds fail the cast and are left out, so the size of the result counts
        // applications alone.
        for (const auto& item : review()->removerDisplayInfo()->items()) {
            if (auto row = std::dynamic_pointer_cast<RemoveDisplayAppItem>(item))
                rows.push_back(row);
        }
        return rows;
    }
    static QStringList names(const std::vector<std::shared_ptr<RemoveDisplayAppItem>>& rows)
    {
        QStringList found;
        for (const auto& row : rows)
            found << row->getCachedName();
        // Sorted, so that the expectations hold whatever order the rows stand in.
        found.sort();
        return found;
    }
};

} // namespace

TEST_F(DropTest, OnlyApplicationsAndAliasesOfApplicationsOutsideTheTrashAreAccepted)
{
    const QString document = fromHome("Documents/notes.txt");
    const QString trashed = home() + "/.Trash/Thrown.app";
    // A drop is taken whole or not at all: Tallyho with notes.txt beside it gives false and an
    // empty list, not Tallyho alone. An alias yields the path of its target, so the Tallyho alias
    // comes out as the bundle. The Trash rule concerns aliases: the link to Thrown is refused,
    // while Thrown itself, dragged directly, is accepted.
    const struct {
        const char* what;
        QStringList dragged;
        QStringList accepted; // empty: refused
    } cases[] = {
        { "an application", { RemovalFixture::kTallyhoBundle }, { RemovalFixture::kTallyhoBundle } },
        { "two applications", { RemovalFixture::kTallyhoBundle, "/Applications/Marlin.app" },
            { RemovalFixture::kTallyhoBundle, "/Applications/Marlin.app" } },
        { "a document", { document }, {} },
        { "an application with a text file", { RemovalFixture::kTallyhoBundle, document }, {} },
        { "a preference pane", { fromHome("Library/PreferencePanes/Knobs.prefPane") }, {} },
        { "an alias of an application", { fromHome("Desktop/Tallyho alias") }, { RemovalFixture::kTallyhoBundle } },
        { "an alias of an application in the Trash", { fromHome("Desktop/Thrown alias") }, {} },
        { "an application in the Trash itself", { trashed }, { trashed } },
        { "nothing", {}, {} },
    };
    for (const auto& c : cases) {
        DropAppToUninstallModel model(&coordinator());
        EXPECT_EQ(model.setPaths(c.dragged), !c.accepted.isEmpty()) << c.what;
        EXPECT_EQ(model.paths(), c.accepted) << c.what;
    }
}

TEST_F(DropTest, TwoDroppedApplicationsOpenOneReviewWithAllTheirFiles)
{
    // One of them arrived after the scan: the session searches for both
    // while the list rescans.
    SampleMac later;
    later.addApplication({ .name = "Fresh", .bundleId = "com.fresh.app" });
    later.addPreferences("~/Library/Preferences/com.fresh.app.plist", { { "a", 1 } });
    ASSERT_TRUE(later.build());
    DropAppToUninstallModel model(&coordinator());
    ASSERT_TRUE(model.setPaths({ "/Applications/Fresh.app", "/Applications/Marlin.app" }));
    // Handing the paths over empties the model. The names are in the coordinator already, before
    // the run loop turns, and go once the session has ended.
    model.uninstallCollectedPaths();
    EXPECT_TRUE(model.paths().isEmpty());
    EXPECT_EQ(coordinator().currentSelectedAppNames(), (QStringList { "Fresh", "Marlin" }));
    ASSERT_TRUE(waitForDropReview());
    EXPECT_TRUE(coordinator().currentSelectedAppNames().isEmpty()) << "a fresh session after the review";
    const auto rows = appRows();
    EXPECT_EQ(names(rows), (QStringList { "Fresh", "Marlin" }));
    for (const auto& row : rows) {
        EXPECT_EQ(row->removeType(), RemoveDisplayAppItemRemoveTypeWholeApp) << row->getCachedName().toStdString();
        // The expected number is counted from the application's own dependencies instead of
        // written down, so it stays right when the sample files change.
        size_t related = 0;
        row->item()->getDependencies()->iterateAllDependencyItemsWithBlock([&](const auto&) { ++related; });
        EXPECT_EQ(row->getCachedRemoveList().size(), related) << "every related file, shared ones too";
    }
    EXPECT_EQ(coordinator().requestsInRemoveDialog().size(), 2u);

    // Dropping one of them again changes nothing.
    SelectedFilesVC* first = review();
    coordinator().uninstallPaths({ "/Applications/Marlin.app" });
    // The drop is decided as it comes; what it left to the main queue runs
    // before the look.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // Second round for work that was queued while the first one ran.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // The same pointer shows that the review was not rebuilt; a request added twice would make the
    // count below 3.
    EXPECT_EQ(review(), first);
    EXPECT_EQ(coordinator().requestsInRemoveDialog().size(), 2u);
}

TEST_F(DropTest, TheProgramItselfAndTheSystemsApplicationsEndInAnAlert)
{
    QStringList alerts;
    Platform::ModalRunner::setAlertAnswererForTesting([&](const Platform::Alert& alert) {
        alerts << alert.informativeText;
        return Platform::ModalRunner::AlertAnswer::clickingButtonAt(0);
    });
    const struct {
        QString path;
        QString text;
    } cases[] = {
        { kOwnCopy, "\"Brisko.app\" can't be modified or deleted because it’s required by itself ;) " },
        { kCalculator, "\"Calculator.app\" can't be modified or deleted because it’s required by the OS X." },
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the list of one compared below holds this case's alert alone.
        alerts.clear();
        coordinator().uninstallPaths({ c.path });
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !alerts.isEmpty(); }, 30.0)) << c.path.toStdString();
        EXPECT_EQ(alerts, QStringList { c.text });
        EXPECT_FALSE(review());
    }
    // Beside an ordinary application, a system one is passed over.
    alerts.clear();
    // Calculator alone gave an alert above; here one application remains to review, so it is left
    // out silently.
    coordinator().uninstallPaths({ kCalculator, "/Applications/Marlin.app" });
    ASSERT_TRUE(waitForDropReview());
    EXPECT_EQ(names(appRows()), QStringList { "Marlin" });
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DropTest, DropsAreRefusedWhileTheReviewRemovesAndUntilEveryDisableIsUndone)
{
    // Disables are counted: two of them less one enable leaves one, so the drop is ignored and no
    // names are collected. The second enable brings the count to zero and drops are accepted
    // again.
    coordinator().disable();
    coordinator().disable();
    coordinator().enable();
    coordinator().uninstallPaths({ "/Applications/Marlin.app" });
    EXPECT_TRUE(coordinator().currentSelectedAppNames().isEmpty()) << "still one disable too many";
    coordinator().enable();
    EXPECT_TRUE(coordinator().isEnabled());

    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    // Pressing Remove switches drops off within the click itself. Reaching the finished state does
    // not switch them on again; closing the review does.
    review()->firstButton()->click();
    EXPECT_FALSE(coordinator().isEnabled());
    DropAppToUninstallModel model(&coordinator());
    coordinator().uninstallPaths({ "/Applications/Marlin.app" });
    EXPECT_TRUE(coordinator().currentSelectedAppNames().isEmpty());
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished));
    EXPECT_FALSE(coordinator().isEnabled()) << "until the review closes";
    // However the review goes, drops come back.
    screen().hideAndRemoveSelectedViewForced(true);
    EXPECT_TRUE(coordinator().isEnabled());
}

TEST_F(DropTest, AResetLeavesTheApplicationAndRemovesOnlyItsServiceFiles)
{
    // Goes through the same kind of review as an uninstall. The difference lies in the row: its
    // type is files and not whole application, and its list leaves out the bundle and what the
    // application needs to run.
    coordinator().resetPaths({ RemovalFixture::kTallyhoBundle });
    ASSERT_TRUE(waitForDropReview());
    const auto rows = appRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()->removeType(), RemoveDisplayAppItemRemoveTypeFiles);
    QStringList paths = RemovalFixture::pathsOf(rows.front()->getCachedRemoveList());
    paths.sort();
    SCOPED_TRACE(RemovalFixture::text(paths));
    EXPECT_FALSE(paths.contains(RemovalFixture::kTallyhoBundle));
    EXPECT_FALSE(paths.contains("~/Library/Application Support/Tallyho")) << "needed to run";
    EXPECT_TRUE(paths.contains("~/Library/Preferences/com.tallyho.mac.plist"));
    EXPECT_TRUE(paths.contains("~/Library/Caches/com.tallyho.mac"));
}

// The open panel chooses folders: a related file of an application chosen
// beside an application is no request for the application it belongs to.
TEST_F(DropTest, AChosenRelatedFileOfAnApplicationBringsNotThatApplication)
{
    // Two of the three paths belong to Tallyho, yet one row comes out: a file is not traced back
    // to its owner.
    coordinator().uninstallPaths({ fromHome("Library/Application Support/Tallyho"),
        fromHome("Library/Preferences/com.tallyho.mac.plist"), "/Applications/Marlin.app" });
    ASSERT_TRUE(waitForDropReview());
    EXPECT_EQ(names(appRows()).join(", "), "Marlin");
}

TEST_F(DropTest, ADropReplacesAnOrdinaryReviewAndJoinsADropReview)
{
    ASSERT_TRUE(openReviewOf(marlin));
    EXPECT_FALSE(review()->specificRemoveInfo()->dragAndDrop());
    // Marlin's open review is ordinary, so it gives way: the new review holds Tallyho alone. The
    // second drop, made while a drop review is open, adds to it and leaves two rows and two
    // requests.
    coordinator().uninstallPaths({ RemovalFixture::kTallyhoBundle });
    ASSERT_TRUE(waitForDropReview());
    EXPECT_EQ(names(appRows()), QStringList { "Tallyho" });

    Platform::AnimationDuration::setFactor(1);
    coordinator().uninstallPaths({ "/Applications/Marlin.app" });
    // Put in place of the open one without a slide.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return review() && appRows().size() == 2; }, 30.0));
    // With animations switched on, a review sliding in would be away from (0, 0) at the moment its
    // two rows appear, so the position proves that it was replaced in place.
    EXPECT_EQ(review()->pos(), QPoint(0, 0));
    EXPECT_EQ(names(appRows()), (QStringList { "Marlin", "Tallyho" }));
    EXPECT_EQ(coordinator().requestsInRemoveDialog().size(), 2u);
}

TEST_F(DropTest, ASessionEndsOnceAlsoWhenAnotherCallerTookItsTasksDuringAScan)
{
    // Another caller defers its operation during a scan, then the session
    // adds its task to the same pending operation and defers too: the first
    // deferred perform takes both tasks, the second finds nothing left.
    AppsListManager::GetInstance()->rescanForced();
    // The case needs a scan that is still running; otherwise the operations below would not be
    // deferred and share one pending list.
    ASSERT_TRUE(AppsListManager::GetInstance()->isScanning());
    int otherCompletions = 0;
    AppsListManager::GetInstance()->getAddAppsOpertion()->addTaskForPath("/Applications/Marlin.app");
    AppsListManager::GetInstance()->performAddAppsOperationWithCompletion([&] { ++otherCompletions; });
    coordinator().uninstallPaths({ RemovalFixture::kTallyhoBundle });
    EXPECT_EQ(coordinator().currentSelectedAppNames(), QStringList { "Tallyho" });
    ASSERT_TRUE(waitForDropReview());
    // One, not two: the session's own perform, which finds the tasks gone, must not run this
    // completion again. The session must still end, and its review holds Tallyho only, not the
    // other caller's Marlin.
    EXPECT_EQ(otherCompletions, 1);
    EXPECT_EQ(names(appRows()), QStringList { "Tallyho" });
    EXPECT_TRUE(coordinator().currentSelectedAppNames().isEmpty()) << "the hint no longer says Searching";

    // Nothing to find: the session ends at once, without a review.
    screen().hideAndRemoveSelectedViewForced(true);
    // No such application exists, so the session has no result to show; emptied names are the sign
    // that it has ended.
    coordinator().uninstallPaths({ "/Applications/Nowhere.app" });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return coordinator().currentSelectedAppNames().isEmpty(); }, 30.0));
    EXPECT_FALSE(review());
}

TEST_F(DropTest, AnApplicationDraggedOverTheWindowIsHighlightedAndDroppedADocumentIsNot)
{
    const QString document = fromHome("Documents/notes.txt");
    EXPECT_FALSE(dragInto({ document }));
    EXPECT_FALSE(dropView().dragView()) << "a document shows nothing";
    EXPECT_FALSE(dragInto({ "/Applications/Marlin.app", document }));
    EXPECT_FALSE(dropView().dragView()) << "neither does a mix";

    // Real durations, so the growing and fading can be caught on their way; the factor returns to
    // 0 for the drop further down.
    Platform::AnimationDuration::setFactor(1);
    ASSERT_TRUE(dragInto({ "/Applications/Marlin.app" }));
    DropAppToUninstallViewInner* highlight = dropView().dragView();
    ASSERT_TRUE(highlight);
    const QRect frame = dropView().geometry();
    EXPECT_GT(highlight->width(), frame.width()) << "it grows in from 2 % larger";
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(highlight->graphicsEffect());
    ASSERT_TRUE(opacity);
    EXPECT_LT(opacity->opacity(), 1.0) << "and fades in";
    // Turns null when the effect is deleted, which is how the wait below learns that the fade is
    // over.
    QPointer<QGraphicsOpacityEffect> fadingIn(opacity);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return highlight->geometry() == frame && !fadingIn; }, 30.0))
        << "at rest, fully opaque, in its frame";
    EXPECT_EQ(highlight->textField()->text(), "Drop unneeded application to uninstall it");
    // The border is placed in the highlight's own coordinates, 32 pixels in on each side: a frame
    // of 800 by 600 gives a border at (32, 32) of 736 by 536.
    EXPECT_EQ(highlight->dashedBorder()->geometry(), QRect(QPoint(0, 0), frame.size()).adjusted(32, 32, -32, -32));
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("drop-highlight"));

    // Leaving fades it out; it is gone 0.2 s later.
    QPointer<DropAppToUninstallViewInner> fading(highlight);
    // The view lets go of the highlight at once, while the widget lives on until its fade is done;
    // the pointer above follows the widget itself.
    leave();
    EXPECT_FALSE(dropView().dragView());
    EXPECT_TRUE(fading);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !fading; }, 30.0));

    // Dropped, the application reaches the review.
    Platform::AnimationDuration::setFactor(0);
    ASSERT_TRUE(dragInto({ "/Applications/Marlin.app" }));
    EXPECT_TRUE(drop());
    EXPECT_FALSE(dropView().dragView());
    ASSERT_TRUE(waitForDropReview());
    EXPECT_EQ(names(appRows()), QStringList { "Marlin" });

    // While the review removes, nothing is taken.
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    // The refusal comes already as the drag enters, so no highlight is made for it.
    EXPECT_FALSE(dragInto({ RemovalFixture::kTallyhoBundle }));
    EXPECT_FALSE(dropView().dragView());
}

TEST_F(DropTest, TheToursDropPageCoversTheWindowAndAnApplicationDraggedUnderItIsDroppedWithoutHighlight)
{
    auto page = std::make_shared<DragAndDropToUninstallOverlayVC>();
    screen().showOverlayVC(page, false);
    ASSERT_TRUE(page->overlayView());
    EXPECT_TRUE(screen().isOverlayVisible());
    QWidget* content = delegate->getMainWindowCtrl()->contentView();
    EXPECT_EQ(page->overlayView()->parentWidget(), content);
    EXPECT_EQ(page->overlayView()->geometry(), content->rect()) << "over the whole content of the window";
    const QString shortName = PromoManager::getAppShortName();
    EXPECT_EQ(page->descriptionLabel()->text(),
        QStringLiteral("Drag & Drop unneeded application from Finder to preview and uninstall it.\n"
                       "Also, you can drag applications to the %1\u2019s icon in the Dock.")
            .arg(shortName));
    EXPECT_EQ(page->dashedBorderedView()->borderColor.toQColor(), QColor(0xf4, 0xf5, 0xfa));
    EXPECT_EQ(page->dashedBorderedView()->dashLength, 8.0);
    Platform::RunLoop::runFor(0.05);
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("tour-drop-page"));

    // A click leaves the page alone; Escape closes it, and the screen hears
    // it.
    QTest::mouseClick(page->overlayView(), Qt::LeftButton);
    EXPECT_TRUE(screen().isOverlayVisible());
    // Sent to the overlay itself, so the result does not hang on which widget has the focus.
    QTest::keyClick(page->overlayView(), Qt::Key_Escape);
    EXPECT_FALSE(screen().isOverlayVisible());
    EXPECT_FALSE(page->overlayView()->isVisible());

    // Under the page an application shows no highlight but is taken, and
    // the review it opens closes the page.
    screen().showOverlayVC(page, false);
    // The events go straight to the screen, past the page lying over it. The page object is the
    // one Escape closed, shown a second time.
    ASSERT_TRUE(dragInto({ "/Applications/Marlin.app" }));
    EXPECT_FALSE(dropView().dragView());
    EXPECT_TRUE(drop());
    ASSERT_TRUE(waitForDropReview());
    EXPECT_EQ(names(appRows()), QStringList { "Marlin" });
    EXPECT_FALSE(screen().isOverlayVisible());

    // The close notification closes any page that is open.
    auto second = std::make_shared<DragAndDropToUninstallOverlayVC>();
    screen().showOverlayVC(second, false);
    ASSERT_TRUE(screen().isOverlayVisible());
    // Names no page, and the check follows without a turn of the run loop: the open page has to
    // close while the notification is being posted.
    OverlayVC::postCloseOverlayNotification();
    EXPECT_FALSE(screen().isOverlayVisible());
}

} // namespace DropToUninstallTestFile
