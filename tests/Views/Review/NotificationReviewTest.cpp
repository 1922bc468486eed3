// A removal requested from the helper's panel: reviewed in a window of its
// own, from the paths of the helper's message and the related files of
// the application behind them; the outcome stays on screen; a request
// whose files are all gone offers a scan instead; closing returns to the
// main window.

#include "Views/Review/ReviewFixture.h"

#include "Core/AppNotification.h"
#include "Core/RemoveMode.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsSearch.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Network/PromoManager.h"
#include "Model/Leftovers/RemoveFromNotificationInfoData.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Details/SelectedFilesDataDisplayController.h"
#include "Views/Details/SelectedFilesDialogPurposeViewController.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/HoverImageTracker.h"
#include "Views/Main/WindowController.h"
#include "Views/Main/SplitViewWithDivider.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <thread>

namespace NotificationReviewTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;
using RemovalFixture::home;

namespace {

// Sends removal requests to AppDelegate::removePaths and checks the review window that answers:
// its texts and rows, the files on disk and the application lists afterwards. Most tests pass
// paths to receive(), wait until the first button is enabled, press it and wait for the review's
// state, running the main loop meanwhile. Fixtures derived from this one change the sample Mac,
// hold a scan or stop a removal at its retry question. A separate fixture starts a delegate
// without a main window, to see what closing the review does then. Tests that check the release of
// the controller drop their own pointer to it first.
class NotificationReviewTest : public ReviewTest {
protected:
    void SetUp() override
    {
        ReviewTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so control comes
        // back here. Without this check the next line could use a delegate the base never got to
        // create.
        if (HasFatalFailure())
            return;
        // The tests cast getFastRemoveCtrl() to RemoveFromNotificationWC, so the factory has to
        // make that type; another controller would turn each cast into null.
        delegate->setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
    }

    // The helper's message reaches the program; answers its window once
    // the review in it stands.
    std::shared_ptr<RemoveFromNotificationWC> receive(const std::vector<std::shared_ptr<PathForRemove>>& paths)
    {
        const auto before = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
        // An earlier request may already have a window, so a visible window alone does not show
        // that the new message arrived. The count taken here is the baseline: 0 for a first
        // request, 1 when one reviewed file came before, and the wait below ends once the
        // collector holds more than that.
        const size_t itemsBefore = before ? before->removeData()->itemsCollector().itemsForRemove().size() : 0;
        delegate->removePaths(paths);
        std::shared_ptr<RemoveFromNotificationWC> controller;
        Platform::RunLoop::runUntil(
            [&] {
                // The controller is looked up anew on each poll, since it may not exist yet when
                // removePaths() returns. The dynamic cast gives null until then, and the && chain
                // stops there before it touches the window.
                controller = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
                return controller && controller->window()->isVisible() && controller->removeDialogVC()
                    && controller->removeData()->itemsCollector().itemsForRemove().size() > itemsBefore;
            },
            30.0);
        // Fatal assertions need a function returning void, so the failure is recorded here and the
        // function goes on. Callers therefore assert the returned pointer before they use it.
        if (!controller || !controller->removeDialogVC())
            ADD_FAILURE() << "no review of the helper's request";
        return controller;
    }
    // The window and its review go on a later turn of the main loop.
    static bool waitUntilDeleted(const QPointer<QWidget>& window)
    {
        return Platform::RunLoop::runUntil(
            [&] {
                // Qt holds back a deleteLater() until control is back in a suitable event loop, so
                // those events are sent by hand for whatever object they belong to. The QPointer
                // turns null as soon as the widget is destroyed, which ends the wait.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !window;
            },
            30.0);
    }
    static QString underTitle(SelectedFilesVC& review) { return review.underTitleLabel()->text(); }
    static QString header(SelectedFilesVC& review)
    {
        return review.purposeTitleViewController()->purposeTitle()->stringValue();
    }
    // The group rows of the list, in order.
    static QStringList groupNames(SelectedFilesVC& review)
    {
        QStringList names;
        for (const auto& row : review.displayController()->datasOfRows()) {
            // Rows of several kinds share this list; as<>() yields something for the group headers
            // alone, so file rows are passed over and the order of the headers is kept.
            if (const auto name = row.as<SelectedFilesGroupName>())
                names << name->name;
        }
        return names;
    }
};

} // namespace

TEST_F(NotificationReviewTest, TheHelpersRequestIsReviewedInItsOwnWindowAndTheOutcomeStays)
{
    // The message names one path, the bundle in "/Applications". The Preferences and Caches groups
    // found below can come only from the related files added to it.
    auto controller
        = receive({ PathForRemove::initWithPath(RemovalFixture::kTallyhoBundle, 0, RemovalFixture::kTallyho) });
    ASSERT_TRUE(controller);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    EXPECT_TRUE(shown.isRemoveFromNotification());
    EXPECT_EQ(shown.window(), controller->window()) << "a window of its own";
    EXPECT_TRUE(screen().splitView()->isVisible()) << "the main window keeps its list";
    EXPECT_EQ(underTitle(shown), "Review and confirm removing of remain items");
    EXPECT_EQ(shown.secondButton()->title(), "Close");
    // A Qt button ignores click() while it is disabled, so a press made too early would be lost
    // and the wait for Finished would run through its 60 seconds.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.firstButton()->isEnabled(); }, 30.0));

    // The bundle and every related file still present, grouped by kind,
    // the header counting what is removed.
    const auto& job = *shown.removerDisplayInfo();
    EXPECT_TRUE(header(shown).endsWith("detected for removal")) << header(shown).toStdString();
    // The number is read from the job behind the rows, not written out, so the check still holds
    // when the sample application gains or loses a file.
    EXPECT_TRUE(header(shown).contains(QString::number(job.countOfItemsForRemove())));
    const QStringList groups = groupNames(shown);
    EXPECT_TRUE(groups.contains("Executables")) << groups.join(", ").toStdString();
    EXPECT_TRUE(groups.contains("Preferences")) << groups.join(", ").toStdString();
    EXPECT_TRUE(groups.contains("Caches")) << groups.join(", ").toStdString();
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("notification-review-begin"));

    // Read before the press, because the removal is what might change it; the comparison after
    // Finished shows that this review leaves the main window's bottom bar as it was.
    const int recommendationBefore = screen().bottomBarVC()->recommType();
    shown.firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::Finished; }, 60.0))
        << "state " << int(shown.state());
    EXPECT_EQ(underTitle(shown), "Removing process is successfully completed");
    EXPECT_TRUE(header(shown).endsWith("were successfully removed")) << header(shown).toStdString();
    EXPECT_TRUE(controller->window()->isVisible()) << "the outcome stays";
    EXPECT_FALSE(shown.showSuccessfulRemoveState()->isVisible()) << "the box belongs to the main window's review";
    EXPECT_EQ(screen().bottomBarVC()->recommType(), recommendationBefore) << "no bottom bar behind this review";
    EXPECT_FALSE(QFileInfo::exists(RemovalFixture::kTallyhoBundle));
    // The bundle is moved, not erased: it is missing from "/Applications" and present in the Trash
    // under the same name.
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/.Trash/Tallyho.app")));
    EXPECT_FALSE(QFileInfo::exists(fromHome("Library/Preferences/com.tallyho.mac.plist")));
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("notification-review-finished"));

    // Closed while the main window is open: back to it, no question.
    int questions = 0;
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&](const Platform::Alert&) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            ++questions;
            return std::nullopt;
        });
    QPointer<QWidget> reviewWindow = controller->window();
    // A weak pointer and a QPointer watch the controller and the window without owning them. The
    // test's own shared pointer must go before the close, or it would keep the controller alive
    // and expired() could not become true.
    std::weak_ptr<RemoveFromNotificationWC> released = controller;
    controller.reset();
    reviewWindow->close();
    EXPECT_TRUE(released.expired()) << "the delegate let go of the window";
    EXPECT_EQ(questions, 0);
    // Right after the close the widget may be gone already or still be waiting for its deletion;
    // both are accepted here as long as nothing is visible. The next line then insists on the
    // deletion.
    EXPECT_TRUE(!reviewWindow || !reviewWindow->isVisible());
    ASSERT_TRUE(waitUntilDeleted(reviewWindow));
    EXPECT_TRUE(delegate->dragAndDropManager().isEnabled());
}

TEST_F(NotificationReviewTest, ARequestWhoseFilesAreAllGoneOffersAScanThatReturnsToTheMainWindow)
{
    const QString gone = fromHome("Library/Caches/com.fernhill.gone/never-there");
    auto controller = receive({ PathForRemove::initWithPath(gone, 8, RemovalFixture::kGone) });
    ASSERT_TRUE(controller);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    // No button is pressed before this wait: the review has to find out by itself that the one
    // path it was given does not exist, and go straight to AllRemovedAlready.
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::AllRemovedAlready; }, 30.0));
    EXPECT_EQ(underTitle(shown), "Press the \u201cScan\u201d button to uninstall other applications.");
    EXPECT_EQ(shown.firstButton()->title(), "Scan");
    EXPECT_TRUE(shown.firstButton()->isEnabled());
    EXPECT_EQ(header(shown), "Uninstallation completed");
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("notification-review-all-gone"));

    int rescans = 0;
    // The token is the observer's identity: it registers the block, and its address takes the
    // block out again below.
    const auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        token, AppNotification::StartRescanNotificationName(), [&](const Platform::Notification&) { ++rescans; });
    QPointer<QWidget> reviewWindow = controller->window();
    std::weak_ptr<RemoveFromNotificationWC> released = controller;
    controller.reset();
    // Return is the Scan button's key.
    reviewWindow->activateWindow();
    // The key goes to whatever has the focus, as a real key press would. The check makes sure that
    // this is inside the review's window; otherwise Return would land in the main window and prove
    // nothing about the Scan button.
    ASSERT_TRUE(QApplication::focusWidget() && QApplication::focusWidget()->window() == reviewWindow);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The block writes to a local variable, so it must be gone before the function returns. The
    // count is compared without another turn of the loop, which means the rescan has to be
    // announced during the key press itself.
    Platform::NotificationCenter::defaultCenter().removeObserver(token.get());
    EXPECT_EQ(rescans, 1) << "the open main window scans again";
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(!reviewWindow || !reviewWindow->isVisible());
    ASSERT_TRUE(waitUntilDeleted(reviewWindow));
}

TEST_F(NotificationReviewTest, ASecondMessageJoinsTheReviewThatHasNotStartedAndTheWindowsEscapeClosesIt)
{
    auto first = receive({ PathForRemove::initWithPath(
        fromHome("Library/Preferences/com.marlin.editor.plist"), 10, RemovalFixture::kMarlin) });
    ASSERT_TRUE(first);
    // Inside receive() the baseline is now 1, Marlin's file, so it returns once the collector
    // holds 2 items. The same controller coming back proves that no second window was made.
    auto second = receive({ PathForRemove::initWithPath(
        fromHome("Library/Preferences/com.fernhill.gone.plist"), 10, RemovalFixture::kGone) });
    ASSERT_EQ(second, first) << "one window at a time";
    // The review is fetched after the second message, because a message may put a new review into
    // the same window, as the test after this one shows.
    SelectedFilesVC& shown = *second->removeDialogVC();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.firstButton()->isEnabled(); }, 30.0));
    QStringList paths;
    for (const auto& row : shown.removerDisplayInfo()->items())
        paths << row->getCachedName();
    // Sorted, so that the comparison does not depend on the order in which the requests were
    // joined: "com.fernhill" comes before "com.marlin".
    paths.sort();
    EXPECT_EQ(paths, (QStringList { "com.fernhill.gone.plist", "com.marlin.editor.plist" }));
    EXPECT_EQ(groupNames(shown), QStringList { "Preferences" }) << "under a header, even alone";

    // The main window's Escape is its own review's; this window's Escape
    // closes this review.
    Platform::NotificationCenter::defaultCenter().post(QStringLiteral("EscPressed"));
    EXPECT_TRUE(second->window()->isVisible());
    EXPECT_EQ(delegate->getFastRemoveCtrl(), second);
    std::weak_ptr<RemoveFromNotificationWC> released = second;
    QPointer<QWidget> reviewWindow = second->window();
    // Both variables own the same controller, so both have to let go; with one left, the weak
    // pointer would not expire when Escape closes the window.
    first.reset();
    second.reset();
    reviewWindow->activateWindow();
    QTest::keyClick(reviewWindow, Qt::Key_Escape);
    EXPECT_TRUE(released.expired());
    ASSERT_TRUE(waitUntilDeleted(reviewWindow));
}

// Carries one request through to Finished and then sends another to the same window. The
// controller stays the same while its review is replaced by a new one in the Begin state, which is
// then carried through as well.
TEST_F(NotificationReviewTest, AMessageAfterAFinishedRemovalIsReviewedAsNotRemovedYet)
{
    const QString marlin = fromHome("Library/Preferences/com.marlin.editor.plist");
    const QString bolt = fromHome("Library/Preferences/com.boltnut.app.plist");
    auto controller = receive({ PathForRemove::initWithPath(marlin, 10, RemovalFixture::kMarlin) });
    ASSERT_TRUE(controller);
    SelectedFilesVC& first = *controller->removeDialogVC();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return first.firstButton()->isEnabled(); }, 30.0));
    first.firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return first.state() == SelectedFilesVC::State::Finished; }, 60.0));
    // Singular, since Marlin's request comes down to a single item: in the test before this one it
    // adds just its property list to the rows.
    EXPECT_TRUE(header(first).endsWith("was successfully removed")) << header(first).toStdString();

    // The next request is reviewed afresh: nothing of it is removed yet.
    ASSERT_EQ(receive({ PathForRemove::initWithPath(bolt, 10, RemovalFixture::kBoltNut) }), controller);
    SelectedFilesVC& next = *controller->removeDialogVC();
    ASSERT_NE(&next, &first);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return next.firstButton()->isEnabled(); }, 30.0));
    EXPECT_EQ(next.state(), SelectedFilesVC::State::Begin);
    EXPECT_EQ(next.firstButton()->title(), "Remove");
    EXPECT_TRUE(header(next).endsWith("detected for removal")) << header(next).toStdString();
    EXPECT_TRUE(QFileInfo::exists(bolt));
    next.firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return next.state() == SelectedFilesVC::State::Finished; }, 60.0));
    EXPECT_TRUE(header(next).endsWith("were successfully removed")) << header(next).toStdString();
    EXPECT_FALSE(QFileInfo::exists(bolt));
}

// The main window may scan again while the helper's review stands: its
// rows keep the files of the scan before, the lists those of the new one.
// Either way the removal takes the application out of the lists.
TEST_F(NotificationReviewTest, TheRemovedApplicationLeavesTheListsAlsoAfterTheMainWindowScannedAgain)
{
    for (const bool scanAgain : { false, true }) {
        SCOPED_TRACE(scanAgain ? "scanned again" : "not scanned again");
        // The first pass has removed Tallyho, so the second needs its files written again and a
        // scan that puts it back into the lists before a request can be reviewed.
        if (scanAgain) {
            ASSERT_TRUE(RemovalFixture::buildMac());
            ASSERT_TRUE(RemovalFixture::scan());
        }
        auto controller
            = receive({ PathForRemove::initWithPath(RemovalFixture::kTallyhoBundle, 0, RemovalFixture::kTallyho) });
        ASSERT_TRUE(controller);
        SelectedFilesVC& shown = *controller->removeDialogVC();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.firstButton()->isEnabled(); }, 30.0));
        if (scanAgain) {
            // The old entry is held here while the new scan runs. Because it stays alive, the new
            // entry cannot be given the same address, and different pointers prove that the lists
            // were made anew under the standing review.
            const auto before = RemovalFixture::application(RemovalFixture::kTallyho);
            ASSERT_TRUE(RemovalFixture::scan());
            ASSERT_TRUE(RemovalFixture::application(RemovalFixture::kTallyho));
            ASSERT_NE(RemovalFixture::application(RemovalFixture::kTallyho), before) << "the lists are the new scan's";
        }
        shown.firstButton()->click();
        ASSERT_TRUE(
            Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::Finished; }, 60.0));
        // Finished speaks for the review alone; list updates may still wait in the main queue, so
        // it is emptied before the lists are read.
        ScanDriving::flushMainQueue();
        EXPECT_FALSE(QFileInfo::exists(RemovalFixture::kTallyhoBundle));
        const auto left = RemovalFixture::application(RemovalFixture::kTallyho);
        // GoogleTest evaluates the streamed message only when the check fails, and then the entry
        // is not null, so relatedPaths() is not reached with an empty pointer.
        EXPECT_FALSE(left) << "still listed with " << RemovalFixture::relatedPaths(left).join(", ").toStdString();
        EXPECT_FALSE(RemovalFixture::leftover(RemovalFixture::kTallyho));
        // Hiding sends no close event, so what happens when a user closes the window is left out.
        // The delegate must still drop the controller, or receive() would find it in the next pass
        // and add to the old request.
        controller->window()->hide();
        delegate->closeFastRemoveCtrl();
    }
}

// The main window's scan started and held before its search, until
// released: its lists stand emptied and the cache of its items cleared.
class HeldScan {
public:
    HeldScan()
    {
        // The block gets its own share of the flag instead of the object's address. It may look at
        // the flag once more after the HeldScan is destroyed, and would otherwise read a member
        // that no longer exists.
        const auto released = m_released;
        // The block has to be in the queue ahead of the scan's own work, so a HeldScan must be
        // made before the scan is started; made afterwards, it might hold nothing back.
        AppsListManager::GetInstance()->search()->backgroundQueue()->async([released] {
            while (!released->load())
                std::this_thread::yield();
        });
    }
    // Releasing here too means that a test that returns early at a failed assertion does not leave
    // the queue spinning for good. Setting the flag a second time changes nothing.
    ~HeldScan() { release(); }
    // A copy would share the flag, and the first of the two to be destroyed would let the scan go
    // while the other still seemed to hold it.
    HeldScan(const HeldScan&) = delete;
    HeldScan& operator=(const HeldScan&) = delete;

    void release() { *m_released = true; }

private:
    // Made by the member initialiser, which runs before the constructor's body although the member
    // is declared last, so the body can copy it.
    const std::shared_ptr<std::atomic<bool>> m_released = std::make_shared<std::atomic<bool>>(false);
};

// The clipboard tool, whose launch agent the knowledge base unloads before
// the tool's files go; the agent is loaded.
class NotificationReviewOfAnApplicationWithScriptsTest : public NotificationReviewTest {
protected:
    static inline const QString kClipKeeper = QStringLiteral("com.tinyloop.ClipKeeper");
    static inline const QString kClipKeeperBundle = QStringLiteral("/Applications/ClipKeeper.app");
    static inline const QString kAgent = QStringLiteral("com.tinyloop.ClipKeeper.launcher");

    // Called by the test itself as well, to put back the application and the loaded agent that its
    // first pass removed. False means that the files could not be built, or that the job could not
    // be read or loaded.
    bool addToMac() override
    {
        SampleMac mac;
        mac.addApplication({ .name = "ClipKeeper", .bundleId = kClipKeeper, .version = "4.2" });
        const QString plist = fromHome("Library/LaunchAgents/com.tinyloop.ClipKeeper.launcher.plist");
        // The agent's program lies inside the bundle, at Contents/MacOS/ClipKeeper, which ties the
        // agent to this application.
        mac.addLaunchAgent(plist, kAgent, { kClipKeeperBundle + QStringLiteral("/Contents/MacOS/ClipKeeper") });
        if (!mac.build())
            return false;
        // The job is read back from the property list on disk, so it can be loaded only after
        // build() has written the files. An unreadable file gives an empty job, and the last line
        // then returns false without dereferencing it.
        const auto contents = Platform::PropertyList::readFile(plist);
        const auto job = contents ? Platform::LaunchdJobStore::jobFromPropertyList(contents->toMap()) : std::nullopt;
        return job && Platform::LaunchdJobStore::loadJob(Platform::LaunchdJobStore::Domain::User, *job);
    }
    static bool isAgentLoaded()
    {
        // Looks in the same User domain in which addToMac() loads the job; no dictionary under the
        // label means that the job is not loaded.
        return Platform::LaunchdJobStore::jobDictionary(Platform::LaunchdJobStore::Domain::User, kAgent).has_value();
    }
};

TEST_F(NotificationReviewOfAnApplicationWithScriptsTest, RemoveRunsTheKnowledgeBasesScriptsAlsoDuringAScan)
{
    for (const bool duringScan : { false, true }) {
        SCOPED_TRACE(duringScan ? "pressed while the main window scans" : "pressed after the scan");
        if (duringScan) {
            // The first pass took the bundle and unloaded the agent, so both are made again. The
            // scan then lets the lists know the application before the request comes.
            ASSERT_TRUE(addToMac());
            ASSERT_TRUE(RemovalFixture::scan());
        }
        ASSERT_TRUE(isAgentLoaded());
        auto controller = receive({ PathForRemove::initWithPath(kClipKeeperBundle, 0, kClipKeeper) });
        ASSERT_TRUE(controller);
        SelectedFilesVC& shown = *controller->removeDialogVC();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.firstButton()->isEnabled(); }, 30.0));
        // Made before any scan of this pass starts, so that the end of the held scan is counted
        // when the test waits for it further down.
        ScanDriving::ScanNotifications notifications;
        // Optional, because the first pass holds nothing, and because reset() lets the scan go at
        // an exact point in the test.
        std::optional<HeldScan> held;
        if (duringScan) {
            held.emplace();
            delegate->getMainWindowCtrl()->refreshPressed();
            ASSERT_TRUE(AppsListManager::GetInstance()->isScanning());
        }
        // Remove is pressed while the scan is still held, and the hold ends after that. The other
        // way round, the scan could finish first and the press would no longer fall into it.
        shown.firstButton()->click();
        held.reset();
        ASSERT_TRUE(
            Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::Finished; }, 60.0))
            << "state " << int(shown.state());
        // The scan that was let go must end before the window is dropped and the fixture torn
        // down, or it would run on into whatever comes next.
        if (duringScan) {
            ASSERT_TRUE(ScanDriving::waitForScans(notifications, 1));
        }
        EXPECT_FALSE(QFileInfo::exists(kClipKeeperBundle));
        EXPECT_FALSE(isAgentLoaded()) << "the agent of a removed application still runs";
        controller->window()->hide();
        delegate->closeFastRemoveCtrl();
    }
}

// Tallyho's removal held at the retry of its preferences, which cannot
// leave their locked folder (the Finder route asks before it retries).
class NotificationReviewDuringRemovalTest : public NotificationReviewTest {
protected:
    void SetUp() override
    {
        NotificationReviewTest::SetUp();
        if (HasFatalFailure())
            return;
        Platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Remove:RemoveMode"), qint64(0));
        // The mode is written as the bare number 0 and read back through the settings, which
        // proves that this value selects the Finder route; another route might not ask before a
        // retry, and the tests would have nothing to hold.
        ASSERT_EQ(UserDefaultsSettings::fileRemoveMode(), RemoveMode::finder);
        // Locked last, after the base class has built the Mac and the review's surroundings; a
        // failure here is fatal, since without it the removal would simply succeed.
        ASSERT_TRUE(setPreferencesRemovable(false));
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown() also after a failed assertion, so the folder is unlocked
        // however the test ended, and before the base class cleans up.
        setPreferencesRemovable(true);
        NotificationReviewTest::TearDown();
    }
    // The message about Tallyho reviewed and its removal held.
    std::shared_ptr<RemoveFromNotificationWC> removeTallyhoUntilTheRetry()
    {
        auto controller
            = receive({ PathForRemove::initWithPath(RemovalFixture::kTallyhoBundle, 0, RemovalFixture::kTallyho) });
        if (!controller
            || !Platform::RunLoop::runUntil(
                [&] { return controller->removeDialogVC()->firstButton()->isEnabled(); }, 20.0))
            return nullptr;
        controller->removeDialogVC()->firstButton()->click();
        // When this succeeds, the question is open and unanswered: the removal stays in its
        // Removing state until the test answers. The failures return null, which the callers
        // assert on.
        if (!heldRetry.waitUntilAsked())
            return nullptr;
        return controller;
    }

    HeldRetryQuestion heldRetry;
};

TEST_F(NotificationReviewDuringRemovalTest, AMessageDuringTheRemovalIsReviewedOnceTheTryHasEnded)
{
    const QString marlin = fromHome("Library/Preferences/com.marlin.editor.plist");
    auto controller = removeTallyhoUntilTheRetry();
    ASSERT_TRUE(controller) << "no held removal";
    // Held weakly, since this review is to be replaced once the try ends and may then be
    // destroyed; a plain reference could not be compared afterwards.
    QPointer<SelectedFilesVC> removing = controller->removeDialogVC();
    // receive() returns because the collector has grown by Marlin's file, although the review on
    // screen is still the running one. A request that comes now is thus stored without being
    // shown.
    ASSERT_EQ(receive({ PathForRemove::initWithPath(marlin, 10, RemovalFixture::kMarlin) }), controller);
    EXPECT_EQ(controller->removeDialogVC(), removing) << "the running removal keeps its review";
    EXPECT_EQ(removing->state(), SelectedFilesVC::State::Removing);

    // The try ends without the retry: what arrived meanwhile is reviewed,
    // with what the try left.
    ASSERT_TRUE(setPreferencesRemovable(true));
    // The folder is unlocked first, but the retry is refused, so Tallyho's preferences are still
    // there when the try ends. The next review has to offer them, and can remove them.
    heldRetry.refuse();
    // Both halves are needed: while the old review has gone and no new one stands, the pointers
    // may already differ, and the second half keeps the wait from ending on null.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return controller->removeDialogVC() != removing && controller->removeDialogVC(); }, 20.0))
        << "the request that came during the removal is not shown";
    SelectedFilesVC& next = *controller->removeDialogVC();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return next.firstButton()->isEnabled(); }, 30.0));
    EXPECT_EQ(next.state(), SelectedFilesVC::State::Begin);
    QStringList left;
    for (const auto& row : next.removerDisplayInfo()->items()) {
        // Rows can still name paths that are gone already; the flag sorts those out, so the list
        // holds what is left to do: Marlin's and Tallyho's preferences, in that order once sorted.
        row->enumerateFilePaths([&](const QString& path, bool removed, int64_t) {
            if (!removed)
                left << path;
        });
    }
    left.sort();
    const QString tallyho = fromHome("Library/Preferences/com.tallyho.mac.plist");
    EXPECT_EQ(left, (QStringList { marlin, tallyho }));
    next.firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return next.state() == SelectedFilesVC::State::Finished; }, 60.0));
    EXPECT_FALSE(QFileInfo::exists(marlin));
    EXPECT_FALSE(QFileInfo::exists(tallyho));
    // The caches were not among the paths the second review had left to remove, so it was the
    // first try that took them.
    EXPECT_FALSE(QFileInfo::exists(fromHome("Library/Caches/com.tallyho.mac")));
}

// A scan while the removal runs makes the lists anew; the preferences the
// try could not remove are then a leftover of the new scan, and Retry,
// which removes the rows' files, takes them from it too.
TEST_F(NotificationReviewDuringRemovalTest, RetryAfterAScanDuringTheRemovalEmptiesTheLeftoverOfTheNewScan)
{
    const QString preferences = fromHome("Library/Preferences/com.tallyho.mac.plist");
    auto controller = removeTallyhoUntilTheRetry();
    ASSERT_TRUE(controller) << "no held removal";
    SelectedFilesVC& shown = *controller->removeDialogVC();
    ASSERT_TRUE(RemovalFixture::scan());
    // The bundle had gone before the retry question was asked, so the new scan no longer finds an
    // application, just the preferences that remain.
    ASSERT_FALSE(RemovalFixture::application(RemovalFixture::kTallyho));
    ASSERT_TRUE(RemovalFixture::leftover(RemovalFixture::kTallyho)) << "the preferences the try could not remove";
    // Refused while the folder is still locked, unlike in the test above, so the try ends with
    // errors and the same review offers Retry.
    heldRetry.refuse();
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::FinishedWithErrors; }, 60.0))
        << "state " << int(shown.state());
    ASSERT_EQ(shown.firstButton()->title(), "Retry");

    ASSERT_TRUE(setPreferencesRemovable(true));
    shown.firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::Finished; }, 60.0))
        << "state " << int(shown.state());
    ScanDriving::flushMainQueue();
    EXPECT_FALSE(QFileInfo::exists(preferences));
    const auto left = RemovalFixture::leftover(RemovalFixture::kTallyho);
    EXPECT_FALSE(left) << "still listed with " << RemovalFixture::relatedPaths(left).join(", ").toStdString();
}

// An older copy of Tallyho thrown into the Trash while the installed one
// stays in "/Applications".
class NotificationReviewOfACopyTest : public NotificationReviewTest {
protected:
    bool addToMac() override
    {
        SampleMac mac;
        // Adds a second bundle with the same identifier as the one in "/Applications", so the
        // identifier alone cannot tell which copy a request means; the path has to.
        mac.addApplication(
            { .name = "Tallyho", .bundleId = RemovalFixture::kTallyho, .folder = "~/.Trash", .version = "2.0" });
        return mac.build();
    }
};

TEST_F(NotificationReviewOfACopyTest, ACopyInTheTrashLeavesTheCopyStillInstalledAndItsFiles)
{
    const QString thrown = home() + QStringLiteral("/.Trash/Tallyho.app");
    auto controller = receive({ PathForRemove::initWithPath(thrown, 0, RemovalFixture::kTallyho) });
    ASSERT_TRUE(controller);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    // Either outcome is allowed: a copy that can still be removed enables the button, and one
    // counted as gone already ends in AllRemovedAlready. What matters is which files are listed
    // and which stay.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return shown.firstButton()->isEnabled() || shown.state() == SelectedFilesVC::State::AllRemovedAlready; },
        30.0));
    QStringList paths;
    for (const auto& row : shown.removerDisplayInfo()->items())
        row->enumerateFilePaths([&](const QString& path, bool, int64_t) { paths << path; });
    // Comparing the joined text with one path checks the number as well: a second path would add
    // ", " and its own text.
    EXPECT_EQ(paths.join(", "), thrown) << "only the copy the message names";
    if (shown.state() != SelectedFilesVC::State::AllRemovedAlready) {
        shown.firstButton()->click();
        Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::Finished; }, 60.0);
    }
    EXPECT_TRUE(QFileInfo::exists(RemovalFixture::kTallyhoBundle)) << "the copy still installed stays";
    EXPECT_TRUE(QFileInfo::exists(fromHome("Library/Preferences/com.tallyho.mac.plist")));
    EXPECT_TRUE(QFileInfo::exists(fromHome("Library/Application Support/Tallyho/doc0.txt")));
}

// Tallyho thrown into the Trash and named by the helper's message; what
// becomes of the bundle in the Trash before Remove is pressed.
struct ThrownCase {
    const char* name;
    // Put back where it was installed, else the Trash emptied.
    bool putBack;
};

// GoogleTest finds this function through the namespace of the type and prints the case's name in
// its messages, instead of the bytes of the struct.
void PrintTo(const ThrownCase& thrownCase, std::ostream* out)
{
    *out << thrownCase.name;
}

// WithParamInterface adds GetParam() to a fixture that already descends from ::testing::Test;
// TestWithParam would bring in a second Test base.
class NotificationReviewOfAThrownApplicationTest : public NotificationReviewTest,
                                                   public ::testing::WithParamInterface<ThrownCase> {
protected:
    // QProcess::execute() returns the exit code, or a negative number when the tool could not be
    // started or crashed, so comparing with 0 covers every kind of failure. Moving the bundle
    // keeps its contents as they were.
    static bool move(const QString& from, const QString& to) { return QProcess::execute("mv", { from, to }) == 0; }
    static QStringList listedPaths(SelectedFilesVC& review)
    {
        QStringList paths;
        for (const auto& row : review.removerDisplayInfo()->items())
            row->enumerateFilePaths([&](const QString& path, bool, int64_t) { paths << path; });
        paths.sort();
        return paths;
    }
};

TEST_P(NotificationReviewOfAThrownApplicationTest, TheFilesOfAnApplicationInstalledAgainStay)
{
    const QString thrown = home() + QStringLiteral("/.Trash/Tallyho.app");
    const QString preferences = fromHome("Library/Preferences/com.tallyho.mac.plist");
    const QString support = fromHome("Library/Application Support/Tallyho");
    const QString caches = fromHome("Library/Caches/com.tallyho.mac");
    // mkpath() also succeeds when the folder is there already; without the folder, mv would have
    // nowhere to put the bundle.
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/.Trash")));
    ASSERT_TRUE(move(RemovalFixture::kTallyhoBundle, thrown));
    auto controller = receive({ PathForRemove::initWithPath(thrown, 0, RemovalFixture::kTallyho) });
    ASSERT_TRUE(controller);
    QPointer<SelectedFilesVC> first = controller->removeDialogVC();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return first->firstButton()->isEnabled(); }, 30.0));
    // Sorted, ".Trash" comes before "Library", and within it "Application Support" before "Caches"
    // before "Preferences". These are the four paths whose fate the two cases compare.
    EXPECT_EQ(listedPaths(*first).join(", "), QStringList({ thrown, support, caches, preferences }).join(", "));

    // The bundle changes place after the review has listed its paths and before Remove is pressed,
    // so the list on screen is out of date by then and the outcome depends on a fresh look at the
    // disk.
    if (GetParam().putBack)
        ASSERT_TRUE(move(thrown, RemovalFixture::kTallyhoBundle));
    else
        ASSERT_TRUE(QDir(thrown).removeRecursively());
    first->firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            // The review is asked for on each poll, because the press may put another one into the
            // window; the one kept in "first" may be neither current nor alive by the end.
            const SelectedFilesVC* shown = controller->removeDialogVC();
            return shown
                && (shown->state() == SelectedFilesVC::State::Finished
                    || shown->state() == SelectedFilesVC::State::AllRemovedAlready);
        },
        60.0));
    SelectedFilesVC& shown = *controller->removeDialogVC();
    EXPECT_FALSE(QFileInfo::exists(thrown));
    if (!GetParam().putBack) {
        // The leftovers of an application gone for good go.
        EXPECT_EQ(shown.state(), SelectedFilesVC::State::Finished);
        EXPECT_FALSE(QFileInfo::exists(preferences));
        EXPECT_FALSE(QFileInfo::exists(support));
        EXPECT_FALSE(QFileInfo::exists(caches));
        return;
    }
    // Installed again, the application keeps its files: the review shows
    // what is left of the request, the bundle in the Trash, gone already.
    EXPECT_EQ(shown.state(), SelectedFilesVC::State::AllRemovedAlready);
    // Of the four paths listed at first, support, caches and preferences have been dropped from
    // the request.
    EXPECT_EQ(listedPaths(shown).join(", "), thrown);
    EXPECT_TRUE(QFileInfo::exists(RemovalFixture::kTallyhoBundle + QStringLiteral("/Contents/Info.plist")));
    EXPECT_TRUE(QFileInfo::exists(preferences));
    EXPECT_TRUE(QFileInfo::exists(support + QStringLiteral("/doc0.txt")));
    EXPECT_TRUE(QFileInfo::exists(caches + QStringLiteral("/blob0")));
}

// The last argument turns each case's name into the end of the test's name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Thrown, NotificationReviewOfAThrownApplicationTest,
    ::testing::Values(ThrownCase { "PutBack", true }, ThrownCase { "TrashEmptied", false }),
    [](const ::testing::TestParamInfo<ThrownCase>& info) { return std::string(info.param.name); });

TEST_F(NotificationReviewTest, TheTitleBarsButtonsCloseMiniaturiseZoomAndPutTheWindowInFullScreen)
{
    auto controller = receive({ PathForRemove::initWithPath(
        fromHome("Library/Preferences/com.marlin.editor.plist"), 10, RemovalFixture::kMarlin) });
    ASSERT_TRUE(controller);
    QWidget* window = controller->window();
    ASSERT_TRUE(controller->quitButton() && controller->minimizeButton() && controller->fullScreenButton());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint) << "the content reaches into the title bar";
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("RemoveFromNotificationWindowTitle"))->text(),
        PromoManager::getAppNameWithProSuffix());
    EXPECT_GE(controller->removeDialogVC()->geometry().top(), controller->quitButton()->geometry().bottom())
        << "the review lies below the buttons";
    // The hover image tells what a click would do: the ending "-1" offers full screen, no ending
    // stands for zoom while Option is held, and "-2" appears once the window is in full screen.
    HoverImageTracker& green = *controller->fullScreenButtonTracking();
    EXPECT_EQ(green.mainImage(), "btn_green");
    EXPECT_EQ(green.hoveredImage(), "btn_green_select-1");
    ViewsTestSupport::saveScreenshot(*window, QStringLiteral("notification-review-title-bar"));

    // Option held: the green button zooms.
    WindowController::setOptionKeyStateForTesting(true);
    // The key state is forced through the setter, and the key event gives the window its occasion
    // to look at it; the image is expected to have changed by the next line.
    QTest::keyPress(window, Qt::Key_Alt);
    EXPECT_EQ(green.hoveredImage(), "btn_green_select");
    controller->fullScreenButton()->click();
    EXPECT_TRUE(window->isMaximized());
    controller->fullScreenButton()->click();
    EXPECT_FALSE(window->isMaximized());
    WindowController::setOptionKeyStateForTesting(false);
    QTest::keyRelease(window, Qt::Key_Alt);
    EXPECT_EQ(green.hoveredImage(), "btn_green_select-1");

    // Without it, full screen, where the yellow button does nothing.
    controller->fullScreenButton()->click();
    // Going into or out of full screen may take several turns of the loop, so both changes are
    // waited for, while the zoom above is checked at once.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return window->isFullScreen(); }, 30.0));
    EXPECT_EQ(green.hoveredImage(), "btn_green_select-2");
    EXPECT_FALSE(controller->minimizeButton()->isEnabled());
    controller->fullScreenButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !window->isFullScreen(); }, 30.0));
    EXPECT_TRUE(controller->minimizeButton()->isEnabled());
    controller->minimizeButton()->click();
    EXPECT_TRUE(window->isMinimized());
    window->showNormal();
    // An empty value gives up the forced state, where false would go on forcing "not held" on
    // later tests.
    WindowController::setOptionKeyStateForTesting(std::nullopt);

    // The red button closes through the review: back to the main window.
    std::weak_ptr<RemoveFromNotificationWC> released = controller;
    QPointer<QWidget> reviewWindow = window;
    // The button is reached through the controller, so its address is taken before the test lets
    // the controller go. The window owns the widget and still stands when it is clicked.
    QToolButton* red = controller->quitButton();
    controller.reset();
    red->click();
    EXPECT_TRUE(released.expired());
    ASSERT_TRUE(waitUntilDeleted(reviewWindow));
}

namespace {

// The program started for the helper's message alone: no main window.
class NotificationReviewAloneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::AnimationDuration::setFactor(0);
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
        // Other tests in this fixture tick the box, so the setting is put back to asking before
        // each one; otherwise the result would depend on the order in which they run.
        NSUserDefaultsSettings::setDontShowAlertForRemoveFromNotification(false);
        ASSERT_TRUE(RemovalTest::acceptAdministratorPrompts());
        ASSERT_TRUE(RemovalFixture::buildAndScan());
        delegate = std::make_unique<AppDelegate>();
        delegate->setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
    }
    void TearDown() override
    {
        // The delegate and its window go first, while animations are still off; the speed is then
        // restored, as it is shared by the whole process.
        delegate.reset();
        Platform::AnimationDuration::setFactor(1);
    }

    // The helper's request comes, and its window is closed at once.
    void receiveAndClose()
    {
        delegate->removePaths({ PathForRemove::initWithPath(
            fromHome("Library/Preferences/com.marlin.editor.plist"), 10, RemovalFixture::kMarlin) });
        // The result of the wait is not used: a request that never got its window shows up as a
        // null controller in the assertion below.
        Platform::RunLoop::runUntil([&] { return delegate->getFastRemoveCtrl() != nullptr; }, 30.0);
        auto controller = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
        ASSERT_TRUE(controller && controller->window()->isVisible());
        QPointer<QWidget> window = controller->window();
        // Dropped before the close, so that the test's own pointer does not keep the controller
        // alive while the question is asked and the program decides whether to end.
        controller.reset();
        window->close();
    }
    // The program's own loop after the launch, the action on its first
    // turn: whether the program ended the loop itself (the test ends it
    // after 10 s).
    static bool programEndsAfter(const std::function<void()>& action)
    {
        // An exit code of the test's own: when exec() returns 77 the time limit ended the loop,
        // and another code, such as 0, means that the program did so itself.
        constexpr int kEndedByTheTest = 77;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(kEndedByTheTest); });
        limit.start(10000);
        // The action must run inside the loop, since QCoreApplication::exit() has no effect before
        // exec() has started. A timer of zero fires on the loop's first turn.
        QTimer::singleShot(0, action);
        const int code = QApplication::exec();
        limit.stop();
        return code != kEndedByTheTest;
    }

    ViewsTestSupport::RunnerScope runner;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace

TEST_F(NotificationReviewAloneTest, NoToTheQuestionEndsTheProgram)
{
    QStringList asked;
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            asked << alert.messageText;
            // The second argument is the state of the box "Do not show this message again"; left
            // unticked, the setting has to stay false, as checked at the end.
            return Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("No"), false);
        });
    EXPECT_TRUE(programEndsAfter([this] { receiveAndClose(); }));
    EXPECT_EQ(asked, QStringList { "Would you like to scan all applications on your disk?" });
    EXPECT_FALSE(delegate->isMainWindowOpened());
    EXPECT_FALSE(NSUserDefaultsSettings::dontShowAlertForRemoveFromNotification()) << "the box was not ticked";
}

TEST_F(NotificationReviewAloneTest, OnceTheBoxWasTickedClosingEndsTheProgramWithoutAsking)
{
    NSUserDefaultsSettings::setDontShowAlertForRemoveFromNotification(true);
    int questions = 0;
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&](const Platform::Alert&) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            ++questions;
            // Were the question asked after all, this answer would open the main window, so the
            // mistake would show in both checks below.
            return Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Yes"), true);
        });
    EXPECT_TRUE(programEndsAfter([this] { receiveAndClose(); }));
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(delegate->isMainWindowOpened());
}

TEST_F(NotificationReviewAloneTest, ClosingAsksWhetherToScanAllApplicationsAndYesOpensTheMainWindow)
{
    QStringList asked;
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            // One question adds three entries to the list, its text, its explanation and the title
            // of its box, so the comparison further down also proves that it was asked just once.
            asked << alert.messageText << alert.informativeText << alert.shownSuppressionButtonTitle();
            // Yes, and not again.
            return Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Yes"), true);
        });
    delegate->removePaths({ PathForRemove::initWithPath(
        fromHome("Library/Preferences/com.marlin.editor.plist"), 10, RemovalFixture::kMarlin) });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->getFastRemoveCtrl() != nullptr; }, 30.0));
    auto controller = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
    ASSERT_TRUE(controller && controller->window()->isVisible());
    EXPECT_FALSE(delegate->isMainWindowOpened());

    std::weak_ptr<RemoveFromNotificationWC> released = controller;
    QPointer<QWidget> reviewWindow = controller->window();
    controller.reset();
    reviewWindow->close();
    // With the main window open, the controller is released during close(); here the question
    // comes in between, so the release is waited for.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return released.expired(); }, 30.0));
    EXPECT_EQ(asked,
        (QStringList { "Would you like to scan all applications on your disk?",
            QStringLiteral("Launch %1 to find applications service files and remains.").arg(PromoManager::getAppName()),
            "Do not show this message again" }));
    EXPECT_TRUE(delegate->isMainWindowOpened()) << "Yes opens the main window";
    EXPECT_TRUE(NSUserDefaultsSettings::dontShowAlertForRemoveFromNotification()) << "the box is kept";
    EXPECT_TRUE(QFileInfo::exists(fromHome("Library/Preferences/com.marlin.editor.plist"))) << "nothing removed";
}

// The sheet as the user sees it: the box ticked and Yes pressed.
TEST_F(NotificationReviewAloneTest, TheCloseSheetHangsFromTheWindowAndKeepsItsBox)
{
    QStringList buttons;
    QPointer<QWidget> reviewWindow;
    // No answer is prepared in this test, so the real dialog appears and is handled as it is
    // shown. The handler is registered before the window is closed, and sees reviewWindow filled
    // in later because it captures it by reference.
    runner.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& sheet) {
        for (QPushButton* button : sheet.buttons())
            buttons << button->text();
        ASSERT_NE(sheet.suppressionButton(), nullptr);
        sheet.suppressionButton()->setChecked(true);
        if (reviewWindow)
            ViewsTestSupport::saveScreenshot(
                *reviewWindow, { &sheet }, QStringLiteral("notification-review-close-sheet"));
        // The first button is Yes, as the order checked at the end confirms, so this press opens
        // the main window the test waits for.
        sheet.buttons().first()->click();
    });
    delegate->removePaths({ PathForRemove::initWithPath(
        fromHome("Library/Preferences/com.marlin.editor.plist"), 10, RemovalFixture::kMarlin) });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->getFastRemoveCtrl() != nullptr; }, 30.0));
    reviewWindow = delegate->getFastRemoveCtrl()->window();
    ASSERT_TRUE(reviewWindow && reviewWindow->isVisible());
    reviewWindow->close();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->isMainWindowOpened(); }, 30.0));
    EXPECT_EQ(buttons, QStringList({ "Yes", "No" }));
    EXPECT_TRUE(NSUserDefaultsSettings::dontShowAlertForRemoveFromNotification()) << "the box is kept";
}

TEST_F(NotificationReviewAloneTest, ScanWhenEverythingIsGoneOpensTheMainWindowWithoutAsking)
{
    int questions = 0;
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&](const Platform::Alert&) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            ++questions;
            return std::nullopt;
        });
    delegate->removePaths({ PathForRemove::initWithPath(
        fromHome("Library/Caches/com.fernhill.gone/never-there"), 8, RemovalFixture::kGone) });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->getFastRemoveCtrl() != nullptr; }, 30.0));
    auto controller = std::dynamic_pointer_cast<RemoveFromNotificationWC>(delegate->getFastRemoveCtrl());
    ASSERT_TRUE(controller);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return shown.state() == SelectedFilesVC::State::AllRemovedAlready; }, 30.0));
    std::weak_ptr<RemoveFromNotificationWC> released = controller;
    controller.reset();
    // The reference stays valid although the test has given up its pointer, because the delegate
    // still holds the controller; the press is what makes it let go.
    shown.firstButton()->click();
    EXPECT_TRUE(delegate->isMainWindowOpened());
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(questions, 0);
}

// An application thrown into the Trash that shares a file with an installed
// one: the request takes its own files, never the shared one.
class NotificationReviewOfASharingApplicationTest : public NotificationReviewTest {
protected:
    bool addToMac() override
    {
        SampleMac mac;
        // Shelly exists in the Trash alone, with preferences of its own; the file it shares with
        // Tallyho is added by the test after the scan.
        mac.addApplication({ .name = "Shelly", .bundleId = "com.shelly.mac", .folder = "~/.Trash" });
        mac.addPreferences("~/Library/Preferences/com.shelly.mac.plist", { { "a", 1 } });
        return mac.build();
    }
};

TEST_F(NotificationReviewOfASharingApplicationTest, AFileSharedWithAnInstalledApplicationIsNotAdded)
{
    const QString thrown = home() + QStringLiteral("/.Trash/Shelly.app");
    // With its bundle in the Trash it is listed among the leftovers.
    const auto shelly = AppsListManager::GetInstance()->getLeftovers()->getAppWithIdentifier(
        DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.shelly.mac")));
    ASSERT_TRUE(shelly);
    const QString shared = fromHome("Library/Preferences/com.tallyho.mac.plist");
    std::shared_ptr<AppDependencyItem> sharedItem;
    // Tallyho's own item for the path is looked up and not made afresh: sharing means that one and
    // the same item belongs to two applications, and a second item with an equal path would not
    // show that.
    tallyho->getDependencies()->iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& item) {
        if (item->getPath() == shared)
            sharedItem = item;
    });
    ASSERT_TRUE(sharedItem);
    ASSERT_TRUE(shelly->getDependencies()->addDependencyItem(sharedItem, QStringLiteral("Preferences")));
    // Makes sure that the setup worked; were the item not marked as shared, its absence from the
    // review would say nothing about the rule.
    ASSERT_TRUE(sharedItem->isShared());

    auto controller = receive({ PathForRemove::initWithPath(thrown, 0, QStringLiteral("com.shelly.mac")) });
    ASSERT_TRUE(controller);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    QStringList paths;
    // Remove is not pressed here: what the review lists is what would be removed, so checking the
    // paths is enough.
    for (const auto& row : shown.removerDisplayInfo()->items())
        row->enumerateFilePaths([&](const QString& path, bool, int64_t) { paths << path; });
    EXPECT_TRUE(paths.contains(thrown)) << paths.join(", ").toStdString();
    EXPECT_TRUE(paths.contains(fromHome("Library/Preferences/com.shelly.mac.plist"))) << paths.join(", ").toStdString();
    EXPECT_FALSE(paths.contains(shared)) << paths.join(", ").toStdString();
}

} // namespace NotificationReviewTestFile
