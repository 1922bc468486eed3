// Closing the review while its removal goes: the close question, and a try
// that is stopped but has not ended yet. The try is held after its items, in
// the retry of the file that failed (the Finder route asks first), so that
// the question and the try's end come in the order each case needs.

#include "Views/Review/ReviewFixture.h"

#include "Core/RemoveMode.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Views/Main/DragAndDropManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "TestSupport.h"
#include "Views/Details/SelectedFilesVCPresenterController.h"

#include <QFileInfo>

namespace ReviewCloseTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;

namespace {

const QString kMarlinCaches = QStringLiteral("Library/Caches/com.marlin.editor");

// How the person closes the review during the removal.
enum class Close {
    // Asked while the removal goes; the try ends before the answer.
    AnswerAfterTheTryEnded,
    // Asked while the removal goes; answered while the stopped try goes on.
    AnswerWhileTheTryGoesOn,
    // Stop first, then close: no question.
    StopThenClose,
};

struct CloseCase {
    const char* id;
    const char* what;
    bool showSuccessfulRemoveWindow;
    Close close;
    QString answer;
    // The retry of the failed file is allowed (else refused: the file
    // is left by that try).
    bool retryAllowed;
    // What follows.
    bool reviewCloses;
    bool anotherTry;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.what;
}

class ReviewCloseTest : public ReviewTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override
    {
        ReviewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The Finder route asks before it retries what failed: the question
        // holds the try after its items.
        Platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Remove:RemoveMode"), qint64(0));
        ASSERT_EQ(UserDefaultsSettings::fileRemoveMode(), RemoveMode::finder)
            << "the mode is read once in a process: these tests run before any other removal of theirs";
    }
    void TearDown() override
    {
        setPreferencesRemovable(true);
        ReviewTest::TearDown();
    }

    // Marlin's review, Remove pressed, the try held at the retry of its
    // preferences file.
    bool removeUntilTheRetry()
    {
        if (!openReviewOf(marlin) || !waitForRemoveEnabled() || !setPreferencesRemovable(false))
            return false;
        job = review()->removerDisplayInfo();
        review()->firstButton()->click();
        if (!heldRetry.waitUntilAsked()) {
            ADD_FAILURE() << "the failed file was not offered to the retry";
            return false;
        }
        return job->isRemoving();
    }
    void answerTheRetry(bool allowed)
    {
        ASSERT_TRUE(setPreferencesRemovable(true));
        ASSERT_TRUE(heldRetry.isPending());
        heldRetry.answer(allowed);
    }

    // What the last step left to the main queue has run, and the review is
    // still there and not sliding away (a close starts with the slide).
    bool reviewStaysOnceTheStepIsActedOn() const
    {
        if (!TestSupport::drainMainQueue()) {
            ADD_FAILURE() << "the main queue did not come round";
            return false;
        }
        const auto presenter = review() ? review()->presenterController() : nullptr;
        return presenter && presenter->isReadyToWork();
    }

    Platform::AlertDialog* closeQuestion() const
    {
        return qobject_cast<Platform::AlertDialog*>(runner.runner->attachedSheet(&window()));
    }
    void answerTheCloseQuestion(const QString& button)
    {
        Platform::AlertDialog* question = closeQuestion();
        ASSERT_TRUE(question) << "no close question";
        for (QPushButton* shown : question->buttons()) {
            if (shown->text() == button) {
                shown->click();
                return;
            }
        }
        ADD_FAILURE() << "the close question has no " << button.toStdString();
    }

    HeldRetryQuestion heldRetry;
    std::shared_ptr<RemoverDisplayInfo> job;
};

TEST_P(ReviewCloseTest, TheReviewClosesOnlyOnceItsTryHasEndedAndNoGoesOnWithWhatIsLeft)
{
    const CloseCase& c = GetParam();
    NSUserDefaultsSettings::setShowSuccessfulRemoveWindow(c.showSuccessfulRemoveWindow);
    const uint64_t cleanedBefore = NSUserDefaultsSettings::cleanedFileSize();
    ASSERT_TRUE(removeUntilTheRetry());

    std::optional<bool> closed;
    if (c.close == Close::StopThenClose) {
        ASSERT_EQ(firstTitle(), "Stop");
        review()->firstButton()->click();
    }
    // The question is asked at once, or not at all.
    review()->hideAnimationWithCompletion([&](bool done) { closed = done; });
    ASSERT_TRUE(TestSupport::drainMainQueue());
    ASSERT_EQ(closeQuestion() != nullptr, c.close != Close::StopThenClose);
    if (c.close == Close::AnswerWhileTheTryGoesOn)
        answerTheCloseQuestion(c.answer);
    if (c.close != Close::AnswerAfterTheTryEnded) {
        // The stopped try still reports to the review: it stays, and
        // neither a new review nor a drop may take its place.
        ASSERT_TRUE(reviewStaysOnceTheStepIsActedOn()) << "closed while its try goes on";
        EXPECT_FALSE(closed.has_value());
        EXPECT_FALSE(review()->isPossibleToClose());
        EXPECT_TRUE(job->isRemoving());
    }

    answerTheRetry(c.retryAllowed);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 60.0));
    if (c.close == Close::AnswerAfterTheTryEnded) {
        // The try's outcome stands under the question, which decides.
        ASSERT_TRUE(reviewStaysOnceTheStepIsActedOn()) << "closed under its close question";
        EXPECT_TRUE(closeQuestion());
        EXPECT_EQ(
            review()->state(), c.retryAllowed ? SelectedFilesVC::State::Finished : SelectedFilesVC::State::Stopped);
        answerTheCloseQuestion(c.answer);
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return closed.has_value(); }, 30.0));
        EXPECT_EQ(job->isRemoving(), c.anotherTry) << "a try over what is left, and only then";
    }

    if (c.reviewCloses) {
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !review(); }, 30.0));
        ASSERT_TRUE(closed.has_value());
        EXPECT_TRUE(*closed);
        EXPECT_TRUE(delegate->dragAndDropManager().isEnabled());
    } else {
        bool removingShown = false;
        ASSERT_TRUE(Platform::RunLoop::runUntil(
            [&] {
                removingShown = removingShown || review()->state() == SelectedFilesVC::State::Removing;
                return !job->isRemoving() && review()->state() == SelectedFilesVC::State::Finished;
            },
            60.0));
        Platform::RunLoop::runFor(0.2);
        EXPECT_EQ(review()->state(), SelectedFilesVC::State::Finished);
        EXPECT_EQ(removingShown, c.anotherTry);
        EXPECT_FALSE(job->isRemoving());
        ASSERT_TRUE(closed.has_value());
        EXPECT_FALSE(*closed);
    }
    // Everything the person confirmed is gone, and what each try removed is
    // counted once the try has ended.
    EXPECT_TRUE(job->isFullyRemoved());
    EXPECT_FALSE(QFileInfo::exists(fromHome(kMarlinCaches)));
    EXPECT_FALSE(QFileInfo::exists(fromHome(QStringLiteral("Library/Preferences/com.marlin.editor.plist"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Applications/Marlin.app")));
    EXPECT_GT(job->getTotalRemovedSize(), 0u);
    EXPECT_EQ(NSUserDefaultsSettings::cleanedFileSize(), cleanedBefore + job->getTotalRemovedSize());
}

const CloseCase kCases[] = {
    { "RemovedAllThenNo", "the try removed everything before No: its outcome stays, no other try", true,
        Close::AnswerAfterTheTryEnded, "No", true, false, false },
    { "LeftAFileThenNo", "the try left a file before No: a try goes on with it", true, Close::AnswerAfterTheTryEnded,
        "No", false, false, true },
    { "RemovedAllUntickedThenYes", "the try removed everything before Yes, the box unticked: Yes closes", false,
        Close::AnswerAfterTheTryEnded, "Yes", true, true, false },
    { "RemovedAllUntickedThenNo",
        "the try removed everything before No, the box unticked: it closes as after any success", false,
        Close::AnswerAfterTheTryEnded, "No", true, true, false },
    { "YesWhileTheTryGoesOn", "Yes while the stopped try goes on: the review closes when it has ended", true,
        Close::AnswerWhileTheTryGoesOn, "Yes", true, true, false },
    { "StopThenClose", "Stop, then close: the review closes when the stopped try has ended", true, Close::StopThenClose,
        QString(), true, true, false },
};

INSTANTIATE_TEST_SUITE_P(Cases, ReviewCloseTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.id); });

} // namespace

} // namespace ReviewCloseTestFile
