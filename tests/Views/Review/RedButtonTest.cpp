// The main window's red button while its review is shown closes the review
// as the review closes itself: it slides out and gives the category switch
// back, and while the review removes it asks its close question first. The
// program keeps running.

#include "Views/Review/ReviewFixture.h"

#include "Model/Removal/RemoverDisplayInfo.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Main/SplitViewWithDivider.h"
#include "Views/Main/ToolBarVC.h"

#include <QFileInfo>
#include <QPointer>
#include <QToolButton>

namespace RedButtonTestFile {

using namespace ReviewFixture;

namespace {

const QString kCloseQuestion = QStringLiteral("Are you sure you want to close the window?");

class RedButtonTest : public ReviewTest {
protected:
    void TearDown() override
    {
        Platform::ModalRunner::setAlertAnswererForTesting({});
        ReviewTest::TearDown();
    }

    QToolButton& red() const { return *delegate->getMainWindowCtrl()->quitButton(); }
    QWidget& categorySwitch() const { return *screen().toolBarVC()->switchVC()->view(); }
    // Answers the close question with the button, and counts it.
    void answerTheCloseQuestion(const QString& button)
    {
        Platform::ModalRunner::setAlertAnswererForTesting(
            [this, button](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
                if (alert.messageText != kCloseQuestion)
                    return std::nullopt;
                ++asked;
                return Platform::ModalRunner::AlertAnswer::clicking(button);
            });
    }
    // Waits until the review has gone; answers the highest place it was
    // seen at while it went (its slide out is upwards).
    std::optional<int> topWhileClosing(double seconds = 10.0)
    {
        const QPointer<SelectedFilesVC> closing = review();
        int top = closing ? closing->y() : 0;
        const bool gone = Platform::RunLoop::runUntil(
            [&] {
                if (closing)
                    top = std::min(top, closing->y());
                return !review();
            },
            seconds);
        if (!gone)
            return std::nullopt;
        return top;
    }

    int asked = 0;
};

} // namespace

TEST_F(RedButtonTest, ClosesTheReviewWithItsSlideAndGivesTheCategorySwitchBack)
{
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    EXPECT_TRUE(categorySwitch().isHidden()) << "the review hides the switch";
    // The slide at its own pace, to be seen going.
    Platform::AnimationDuration::setFactor(1);
    red().click();
    const std::optional<int> top = topWhileClosing();
    Platform::AnimationDuration::setFactor(0);
    ASSERT_TRUE(top) << "the review stayed";
    EXPECT_LT(*top, -10) << "the review slid up and out";
    EXPECT_FALSE(categorySwitch().isHidden()) << "the switch came back";
    EXPECT_TRUE(screen().splitView()->isVisible());
    EXPECT_TRUE(window().isVisible()) << "the program keeps running";
    EXPECT_TRUE(QFileInfo::exists(RemovalFixture::kTallyhoBundle)) << "nothing was removed";
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("review-closed-by-the-red-button"));

    // A later review opens and closes as before.
    ASSERT_TRUE(openReviewOf(marlin));
    EXPECT_TRUE(categorySwitch().isHidden());
    red().click();
    ASSERT_TRUE(topWhileClosing());
    EXPECT_FALSE(categorySwitch().isHidden());
}

TEST_F(RedButtonTest, DuringARemovalAsksAndNoGoesOnRemoving)
{
    answerTheCloseQuestion(QStringLiteral("No"));
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    ASSERT_EQ(review()->state(), SelectedFilesVC::State::Removing);
    red().click();
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return asked == 1; }, 30.0)) << "the close question";
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished)) << "No goes on removing";
    EXPECT_FALSE(QFileInfo::exists(RemovalFixture::kTallyhoBundle));
    EXPECT_TRUE(categorySwitch().isHidden()) << "the review is still shown";

    // Finished, the review closes without a question.
    red().click();
    ASSERT_TRUE(topWhileClosing());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(categorySwitch().isHidden());
    EXPECT_TRUE(window().isVisible());
}

TEST_F(RedButtonTest, DuringARemovalYesStopsItAndClosesOnceTheTryHasEnded)
{
    answerTheCloseQuestion(QStringLiteral("Yes"));
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    const auto job = review()->removerDisplayInfo();
    review()->firstButton()->click();
    red().click();
    ASSERT_TRUE(topWhileClosing(60.0)) << "the stopped review closes";
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(job->isRemoving()) << "the review closed only once its try had ended";
    EXPECT_FALSE(categorySwitch().isHidden());
    EXPECT_TRUE(window().isVisible());
}

} // namespace RedButtonTestFile
