// The main window's side of the selection by a downloaded disk image: the
// screen it switches to and the row it selects.

#include "Views/Review/ReviewFixture.h"

#include "Model/AppsList/AppsList.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/AutoSelectByDmgWindowInteractor.h"

namespace AutoSelectByDmgWindowTestFile {

using namespace ReviewFixture;

namespace {

// Adds the interactor under test to the review fixture, whose main window it drives. Screens
// change asynchronously, so tests go through show(), which waits for the answer before a row is
// selected.
class AutoSelectByDmgWindowTest : public ReviewTest {
protected:
    // Switches, and answers whether the screen was shown.
    bool show(unsigned screenState)
    {
        // Empty until the callback runs, so no answer yet differs from the answer false. The wait
        // ends on either answer; after 30 seconds without one the expectation fails and show()
        // returns false as well.
        std::optional<bool> answer;
        interactor.showScreen(screenState, [&answer](bool shown) { answer = shown; });
        EXPECT_FALSE(answer) << "the answer comes on a later turn";
        EXPECT_TRUE(Platform::RunLoop::runUntil([&answer] { return answer.has_value(); }, 30.0));
        return answer.value_or(false);
    }
    AppsListVC& list() const { return *screen().appsListVC(); }

    AutoSelectByDmgWindowInteractor interactor;
};

} // namespace

TEST_F(AutoSelectByDmgWindowTest, TheLeftoversOrTheApplicationsComeOnScreenWithTheRowSelected)
{
    const auto gone = AppsListManager::GetInstance()->getLeftovers()->getAppWithIdentifier(
        DomainBundleIdentifier::initWithBundleId(RemovalFixture::kGone));
    ASSERT_TRUE(gone);
    // The switch must have succeeded before selectApp() is called, hence an assert: the row
    // belongs to the list then on screen.
    ASSERT_TRUE(show(AutoSelectByDmgInterfaceInteractor::ScreenStateLeftovers));
    EXPECT_TRUE(list().isLeftoversOnScreen());
    interactor.selectApp(gone);
    EXPECT_EQ(list().getSelectedAppItem(), gone);

    ASSERT_TRUE(show(AutoSelectByDmgInterfaceInteractor::ScreenStateApplications));
    EXPECT_TRUE(list().isApplicationsOnScreen());
    interactor.selectApp(marlin);
    EXPECT_EQ(list().getSelectedAppItem(), marlin);
    // Shown already: still answered on a later turn.
    EXPECT_TRUE(show(AutoSelectByDmgInterfaceInteractor::ScreenStateApplications));
}

TEST(AutoSelectByDmgWindow, WithoutAMainWindowNoScreenIsShown)
{
    // No fixture here, so no main window is set up. The answer is read straight after the call,
    // without a turn of the run loop, so the refusal has to come synchronously, unlike the answers
    // show() waits for.
    AutoSelectByDmgWindowInteractor interactor;
    std::optional<bool> answer;
    interactor.showScreen(
        AutoSelectByDmgInterfaceInteractor::ScreenStateApplications, [&](bool shown) { answer = shown; });
    EXPECT_EQ(answer, false);
}

TEST_F(AutoSelectByDmgWindowTest, AnExtensionComesOnScreenInItsGroupWithItsRowSelected)
{
    std::shared_ptr<GenericExtItem> extension;
    // Takes the last item of the first group that has one. Empty groups are passed over, because
    // back() needs at least one element.
    for (const auto& group : ExtManager::sharedManager()->extGroups()->items()) {
        if (!group->items().empty()) {
            extension = group->items().back();
            break;
        }
    }
    ASSERT_TRUE(extension) << "the fixture's Mac has an extension";
    ASSERT_TRUE(show(AutoSelectByDmgInterfaceInteractor::ScreenStateExtensions));
    EXPECT_TRUE(list().isExtensionsOnScreen());
    interactor.selectExtension(extension);
    // The pane follows the selection on a later turn.
    const auto paneShowsIt = [&] {
        // Fetched anew on each look, since the pane can be missing or still show another group. A
        // negative row means no selection and must not reach itemAtRow().
        AppDepExtensionsVC* shown = screen().appDepExtensionsVC();
        if (!shown || shown->currentGroup() != extension->extGroup())
            return false;
        const qsizetype selected = shown->outlineView()->selectedRow();
        return selected >= 0 && shown->outlineView()->itemAtRow(selected) == Platform::OutlineItem::of(extension);
    };
    // The result is left unread: the checks below repeat the conditions one by one, so a timeout
    // shows which of them did not hold.
    Platform::RunLoop::runUntil(paneShowsIt, 30.0);
    AppDepExtensionsVC* pane = screen().appDepExtensionsVC();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->currentGroup(), extension->extGroup());
    const qsizetype row = pane->outlineView()->selectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(pane->outlineView()->itemAtRow(row), Platform::OutlineItem::of(extension));
}

} // namespace AutoSelectByDmgWindowTestFile
