// The road of one removal through the main window: select, Remove, the
// review, the removal with its progress and outcome, and every way the
// review closes.

#include "Views/Review/ReviewFixture.h"

#include "Core/VQLog.h"
#include "TestSupport.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Controls/CustomProgressBar.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Details/SelectedFilesDialogPurposeViewController.h"
#include "Views/Details/SelectedFilesVCPresenterFromApp.h"
#include "Views/Details/UnremovedFileHintWC.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/SplitViewWithDivider.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <cerrno>
#include <sys/xattr.h>

namespace ReviewScreenTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;
using RemovalFixture::home;

namespace {

// Both paths are relative to the home folder; fromHome turns such a path into a full one at the
// point of use.
const QString kSupport = QStringLiteral("Library/Application Support/Tallyho");
const QString kPreferences = QStringLiteral("Library/Preferences/com.tallyho.mac.plist");

// Every value the progress bar was asked to reach, sampled while waiting.
struct ProgressSamples {
    QList<float> values;
    // Adds a value only when it differs from the last one, so polling 0.2, 0.2, 0.5 stores 0.2 and
    // 0.5. A step back is stored too, which is what neverBackwards looks for. Values that come and
    // go between two polls are not seen.
    void take(const CustomProgressBar& bar)
    {
        if (values.isEmpty() || values.last() != bar.progressValueFinal())
            values << bar.progressValueFinal();
    }
    bool neverBackwards() const
    {
        // Starts at 1 because each value is compared with the one before it: 0.2, 0.5, 0.4 fails
        // at index 2. An empty list or a single sample passes.
        for (qsizetype index = 1; index < values.size(); ++index) {
            if (values[index] < values[index - 1])
                return false;
        }
        return true;
    }
};

// The system's lock, which only the Mac's root may set: written as the
// flag's attribute directly.
qsizetype removalLogCount()
{
    // Counts the log files directly in the folder. Callers compare two counts, so logs left by
    // earlier removals do no harm; a folder that does not exist yet counts as 0.
    return QDir(VQLog::shared().logFolderPath()).entryList({ QStringLiteral("*.log") }, QDir::Files).size();
}

} // namespace

TEST_F(ReviewTest, AnApplicationIsReviewedRemovedToTheTrashAndTheReviewReportsIt)
{
    // Both totals carry over from earlier removals, so the test notes them first and later checks
    // the difference.
    const uint64_t cleanedBefore = NSUserDefaultsSettings::cleanedFileSize();
    const qsizetype logsBefore = removalLogCount();
    ASSERT_TRUE(openReviewOf(tallyho));
    SelectedFilesVC& shown = *review();
    // The header names the application in bold, the size of what goes.
    EXPECT_EQ(shown.purposeTitleViewController()->purposeTitle()->stringValue(), "Tallyho Uninstalling");
    const auto& title = shown.purposeTitleViewController()->purposeTitle()->attributedStringValue();
    // The name comes first in the title, so the first character must be bold and the last one, in
    // "Uninstalling", must not.
    EXPECT_TRUE(title.attributesAt(0).font->bold());
    EXPECT_FALSE(title.attributesAt(title.length() - 1).font->bold());
    EXPECT_EQ(underTitle(), "Review and confirm removing of selected items");
    EXPECT_EQ(firstTitle(), "Remove");
    EXPECT_EQ(shown.secondButton()->title(), "Cancel");
    EXPECT_FALSE(screen().splitView()->isVisible()) << "the review covers the list";
    ASSERT_TRUE(waitForRemoveEnabled());
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("review-begin"));

    shown.firstButton()->click();
    // No event loop runs between the click and these checks, so the state, the titles and the
    // progress bar must all change within the click itself.
    EXPECT_EQ(shown.state(), SelectedFilesVC::State::Removing);
    EXPECT_EQ(firstTitle(), "Stop");
    EXPECT_EQ(underTitle(), "Removing selected items...");
    EXPECT_TRUE(shown.secondButton()->isHidden());
    EXPECT_TRUE(shown.progressBar()->isVisible());
    EXPECT_FALSE(delegate->dragAndDropManager().isEnabled()) << "no drops while removing";
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("review-removing"));

    ProgressSamples samples;
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            // Sampled inside the wait's condition, so the bar is read at each poll. It comes
            // before the state check, so the last poll, which sees Finished, still records the
            // final value.
            samples.take(*shown.progressBar());
            return shown.state() == SelectedFilesVC::State::Finished;
        },
        60.0));
    EXPECT_TRUE(samples.neverBackwards());
    EXPECT_EQ(underTitle(), "Removing process is successfully completed");
    EXPECT_EQ(firstTitle(), "Close");
    EXPECT_TRUE(shown.resultStatus()->isVisible());
    EXPECT_TRUE(shown.resultStatus()->text().startsWith("Cleaned ")) << shown.resultStatus()->text().toStdString();
    // The outcome and the check box share the bottom bar side by side.
    ASSERT_TRUE(shown.showSuccessfulRemoveState()->isVisible() && shown.resultStatus()->isVisible());
    EXPECT_FALSE(shown.resultStatus()->geometry().intersects(shown.showSuccessfulRemoveState()->geometry()));
    // At least as wide as its size hint, so the outcome's text is not cut off.
    EXPECT_GE(shown.resultStatus()->width(), shown.resultStatus()->sizeHint().width());
    EXPECT_TRUE(shown.showSuccessfulRemoveState()->isVisible());
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("review-finished"));

    // The files are in the Trash, the log is written, the bytes counted.
    EXPECT_FALSE(QFileInfo::exists(RemovalFixture::kTallyhoBundle));
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/.Trash/Tallyho.app")));
    EXPECT_FALSE(QFileInfo::exists(fromHome(kSupport)));
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/.Trash/com.tallyho.mac.plist")));
    // Waited for rather than checked at once, since the log may appear after the state has turned
    // to Finished. The removal must add exactly one log.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return removalLogCount() == logsBefore + 1; }, 30.0));
    const uint64_t removed = shown.removerDisplayInfo()->getTotalRemovedSize();
    // Without this, a removal that counted nothing would pass the next check, as the total before
    // plus 0 equals the total before.
    EXPECT_GT(removed, 0u);
    EXPECT_EQ(NSUserDefaultsSettings::cleanedFileSize(), cleanedBefore + removed);

    // Coming back to the program looks for rows removed meanwhile; the try
    // is not counted again.
    for (int activation = 0; activation < 3; ++activation) {
        shown.applicationWillBecomeActive();
        // Runs whatever the activation put on the main queue, so that a second counting would show
        // up in the total checked after the loop.
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }
    EXPECT_EQ(NSUserDefaultsSettings::cleanedFileSize(), cleanedBefore + removed);
    EXPECT_EQ(shown.state(), SelectedFilesVC::State::Finished);

    // Return closes the finished review; drops are accepted again.
    AppNotification::CreateKeyPressedNotificationWithCode(36);
    // The review goes away here, and "shown" refers to it, so the lines after this must not use
    // "shown".
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !review(); }, 30.0));
    EXPECT_TRUE(screen().splitView()->isVisible());
    EXPECT_TRUE(delegate->dragAndDropManager().isEnabled());
}

TEST_F(ReviewTest, TheRemoveButtonWaitsForTheCheckAndTheUntickedBoxClosesAtOnce)
{
    // Set before the removal starts, since the finished review uses this setting to decide whether
    // it stays open.
    NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(false);
    marlin->dependenciesContainer()->setSelection(true);
    QPushButton* remove = screen().bottomBarVC()->removeButton();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return remove->isEnabled(); }, 30.0));
    remove->click();
    // The check answers on the main queue, after the review was made.
    ASSERT_TRUE(review());
    EXPECT_FALSE(review()->firstButton()->isEnabled()) << "until the check has answered";
    // Called directly, past the disabled button, to show that startRemoving itself refuses to
    // begin before the check has answered.
    review()->startRemoving();
    EXPECT_EQ(review()->state(), SelectedFilesVC::State::Begin) << "no removal before the check";
    ASSERT_TRUE(waitForRemoveEnabled());
    // This test asks for review() afresh each time and keeps no reference, because the review
    // closes itself once the removal ends.
    review()->firstButton()->click();
    // With the box unticked the finished review closes by itself.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !review(); }, 60.0));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Applications/Marlin.app")));
    EXPECT_TRUE(delegate->dragAndDropManager().isEnabled());
}

TEST_F(ReviewTest, EscapeStopsTheRemovalAndClosesTheStoppedReview)
{
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    // Posted straight after the click, with no event loop run in between, so the stop arrives as
    // early as it can. The same notification stops a running removal here and closes the stopped
    // review further down.
    Platform::NotificationCenter::defaultCenter().post(QStringLiteral("EscPressed"));
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Stopped));
    EXPECT_EQ(underTitle(), "Removing process is stopped");
    // The first button offers the removal again, and the second, hidden while removing, comes back
    // as the way out.
    EXPECT_EQ(firstTitle(), "Remove");
    EXPECT_EQ(review()->secondButton()->title(), "Close");
    EXPECT_TRUE(review()->secondButton()->isVisible());
    // Escape races the first item on a busy machine: the bundle is either untouched or in the Trash, never lost.
    const QString trashed
        = QDir::homePath() + QStringLiteral("/.Trash/") + QFileInfo(RemovalFixture::kTallyhoBundle).fileName();
    // Accepts either place, since the test can't know whether the bundle was moved before the stop
    // took effect. Only a bundle found in neither fails.
    EXPECT_TRUE(QFileInfo::exists(RemovalFixture::kTallyhoBundle) || QFileInfo::exists(trashed)) << "stopped early";
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("review-stopped"));

    Platform::NotificationCenter::defaultCenter().post(QStringLiteral("EscPressed"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !review(); }, 30.0));
    EXPECT_TRUE(delegate->dragAndDropManager().isEnabled()) << "the stopped review gave drops back";
}

TEST_F(ReviewTest, ClosingDuringARemovalAsksAndNoContinues)
{
    QStringList asked;
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            // Other alerts are passed over with nullopt and not recorded, so "asked" holds nothing
            // but the closing question.
            if (alert.messageText != "Are you sure you want to close the window?")
                return std::nullopt;
            asked << alert.informativeText;
            return Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("No"));
        });
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    // An optional, so that "not answered yet" differs from the answer false; a plain bool could
    // not tell the wait when the completion has run.
    std::optional<bool> closed;
    review()->hideAnimationWithCompletion([&](bool done) { closed = done; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return closed.has_value(); }, 30.0));
    // Comparing the whole list also proves that the question was asked exactly once.
    EXPECT_EQ(asked, QStringList { "Removing process will be stopped. Selected items won’t be removed." });
    EXPECT_FALSE(*closed) << "No keeps the review";
    // After No, the same removal must run to its normal end, neither stopped nor waiting for
    // another click.
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished));
    EXPECT_FALSE(QFileInfo::exists(RemovalFixture::kTallyhoBundle)) << "the removal went on";
}

TEST_F(ReviewTest, AFailedFileOffersRetryAndTheHintStandsOverItsRow)
{
    // The caches are locked by the system and administrator rights are
    // refused: deleting them fails for good.
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    qputenv("BRISKO_ASKPASS_ANSWER", "cancel");
    const QString caches = fromHome(QStringLiteral("Library/Caches/com.marlin.editor"));
    ASSERT_TRUE(setSystemLock(caches, true));
    ASSERT_TRUE(openReviewOf(marlin));
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::FinishedWithErrors));
    EXPECT_EQ(underTitle(), "Removing process is completed, some items were not removed");
    EXPECT_EQ(firstTitle(), "Retry");
    UnremovedFileHintWC* hint = UnremovedFileHintWC::sharedController();
    // The hint is a shared window that may appear after the state has changed, so its visibility
    // is waited for before its text is read.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return hint->isVisible(); }, 30.0));
    EXPECT_EQ(hint->filePath(), caches);
    EXPECT_EQ(hint->titleLabel()->text(), "Folder can't be removed");
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("review-finished-with-errors"));
    ViewsTestSupport::saveScreenshot(*hint, QStringLiteral("review-unremoved-hint"));
    // Closed before the retry, so that the hint for the failed folder doesn't stay on screen while
    // that folder is removed.
    hint->close();

    // Once the lock is gone, Retry removes what is left.
    ASSERT_TRUE(setSystemLock(caches, false));
    // The first button now reads Retry, and the same review goes from FinishedWithErrors through a
    // second removal to Finished. Nothing is selected anew, so the review itself must remember
    // what was left.
    review()->firstButton()->click();
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished));
    EXPECT_FALSE(QFileInfo::exists(caches));
}

TEST_F(ReviewTest, TheSelectedRowsUninstallButtonReviewsTheWholeApplication)
{
    AppsListVC& list = *screen().appsListVC();
    list.selectAndShowAtTopApp(tallyho);
    OneClickUninstallButton* button = nullptr;
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            // Searched again at each poll, because the cell may be made or its button shown some
            // time after the selection. Both conditions matter: the cell must belong to this
            // application, and its button must be visible.
            for (AppicationCellView* cell : list.appContainersOutlineView()->findChildren<AppicationCellView*>()) {
                if (cell->appItem() == tallyho && cell->cleanUpButton()->isVisible())
                    button = cell->cleanUpButton();
            }
            return button != nullptr;
        },
        30.0))
        << "the selected row shows no Uninstall button";
    EXPECT_EQ(button->title(), "Uninstall");
    // Clicked as a person clicks it, through the window.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return review() && review()->isVisible() && review()->pos() == QPoint(0, 0); }, 30.0))
        << "the button opened no review";
    EXPECT_EQ(review()->purposeTitleViewController()->purposeTitle()->stringValue(), "Tallyho Uninstalling");
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("review-one-click"));
}

} // namespace ReviewScreenTestFile
