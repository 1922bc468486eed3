// The guided tour's slides over the demo Mac: what each lets show through
// and what it says.

#include "Views/Tour/TourFixture.h"
#include "Views/Support/Settled.h"

#include "Views/Details/ScanResultInfoViewController.h"
#include "Views/Dialogs/AppSearchResultTabOverlayVC.h"
#include "Views/Dialogs/ApplicationsTabOverlayVC.h"
#include "Views/Dialogs/PreviewSummaryScanResultsTabOverlayVC.h"

namespace TourSlidesTestFile {

using namespace TourFixture;

namespace {

class TourOverDemoMac : public TourTest {
protected:
    bool layOutMac() override { return layOutDemoMac(); }
};

} // namespace

TEST_F(TourOverDemoMac, EverySlideIsShownOverTheWindow)
{
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [] {
            const ScanResultInfoViewData data = ScanResultInfoViewController::computeData();
            return data.appsSizeIsCalculated && data.remainsSizeIsCalculated;
        },
        60.0));
    // The list and the summary show the sizes on their next updates.
    ASSERT_TRUE(ViewsTestSupport::waitForScreenToSettle(screen()));
    screen().showHowToUseAppOverlay();
    ASSERT_TRUE(tour());
    const char* names[] = { "applications", "extensions", "remains", "summary", "list-controls", "select-application",
        "service-files", "drop" };
    for (int slide = 0; slide < 8; ++slide) {
        ASSERT_EQ(page(), slide);
        Platform::RunLoop::runFor(0.1);
        ViewsTestSupport::saveScreenshot(
            window(), QStringLiteral("tour-slide-%1-%2").arg(slide + 1).arg(QLatin1String(names[slide])));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window(), Qt::Key_Right);
    }
    EXPECT_FALSE(screen().isOverlayVisible());
}

} // namespace TourSlidesTestFile
