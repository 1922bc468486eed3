// After a removal from the review, the list highlights what the right-hand
// pane shows: the removed application's row is gone, and no other row is
// highlighted in its place unless it is shown.

#include "Views/Review/ReviewFixture.h"
#include "Views/Support/PaneAndList.h"

#include "Platform/UI/Widgets/Button.h"
#include "Views/Main/AppsListDataDisplayController.h"

#include <QFileInfo>

namespace PaneAfterRemovalTestFile {

using namespace ReviewFixture;
using ViewsTestSupport::paneAndListMismatch;

TEST_F(ReviewTest, AfterARemovalTheListHighlightsWhatThePaneShows)
{
    AppsListVC& list = *screen().appsListVC();
    const qsizetype row = list.dataDisplayController()->rowForItem(marlin);
    ASSERT_GE(row, 0);
    ViewsTestSupport::clickRowOfList(list, row);
    // The pane follows the click on a later turn.
    Platform::RunLoop::runUntil(
        [&] { return list.getSelectedAppItem() == marlin && paneAndListMismatch(screen()).empty(); }, 30.0);
    ASSERT_EQ(paneAndListMismatch(screen()), "") << "before the removal";
    ASSERT_EQ(ViewsTestSupport::nameOf(list.getSelectedAppItem()), ViewsTestSupport::nameOf(marlin));

    ASSERT_TRUE(openReviewOf(marlin));
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished));
    ASSERT_FALSE(QFileInfo::exists(QStringLiteral("/Applications/Marlin.app")));
    review()->firstButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !review(); }, 30.0));
    // The lists drop the application, and the pane follows, on later turns.
    Platform::RunLoop::runUntil(
        [&] {
            return list.dataDisplayController()->rowForItem(marlin) < 0 && paneAndListMismatch(screen()).empty();
        },
        30.0);

    EXPECT_LT(list.dataDisplayController()->rowForItem(marlin), 0) << "the removed application is not listed";
    EXPECT_EQ(paneAndListMismatch(screen()), "") << "after the removal";
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("PaneFollowsList-after-removal"));
}

} // namespace PaneAfterRemovalTestFile
