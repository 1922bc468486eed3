/*
 * Checks the summary shown after a scan: three tiles for applications, extensions and remains,
 * each with counts and a size. The helpers build a small sample Mac, run a real scan and wait
 * until the sizes are known. The tests then compare the numbers from computeData with the known
 * contents, and the tiles' labels with those numbers. Others need no scan and look at layout,
 * clicks, number formats and a single tile. The scan manager is shared by the process, so a state
 * set on it by hand has to be set back.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/SizeCalculation.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Details/ScanResultInfoViewController.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>

namespace ScanResultsSummaryTestFile {

namespace {

// A small Mac: two applications, a suite of two in a folder of its own, and
// the files of an application removed long ago.
bool buildMac()
{
    // The expected counts come straight from this list. An application or file added here changes
    // them in the tests that build on it.
    SampleMac mac;
    mac.addApplication({ .name = QStringLiteral("Alpha"), .bundleId = QStringLiteral("com.test.alpha") });
    mac.addApplication({ .name = QStringLiteral("Beta"), .bundleId = QStringLiteral("com.test.beta") });
    mac.addApplication({ .name = QStringLiteral("Gamma One"),
        .bundleId = QStringLiteral("com.gamma.one"),
        .folder = QStringLiteral("/Applications/Gamma Suite") });
    mac.addApplication({ .name = QStringLiteral("Gamma Two"),
        .bundleId = QStringLiteral("com.gamma.two"),
        .folder = QStringLiteral("/Applications/Gamma Suite") });
    // Belongs to an installed application, so it adds to the applications' size and not to the
    // remains.
    mac.addFile(QStringLiteral("~/Library/Caches/com.test.alpha/cache.db"), 250000);
    // No installed application has this identifier. Two cache files and one preferences file make
    // one group of three files, with 30000 + 20000 = 50000 bytes before the preferences are added.
    mac.addFile(QStringLiteral("~/Library/Caches/com.gone.tool/a.db"), 30000);
    mac.addFile(QStringLiteral("~/Library/Caches/com.gone.tool/b.db"), 20000);
    mac.addPreferences(QStringLiteral("~/Library/Preferences/com.gone.tool.plist"), { { QStringLiteral("k"), 1 } });
    return mac.build();
}

// Runs a scan and returns true once the applications' sizes are ready, or false after 90 seconds.
// It does not wait for the extensions' sizes; a test that needs them must do so itself.
bool scanAndWaitForSizes()
{
    int finished = 0;
    auto token = std::make_shared<int>(0);
    // Observing starts before the rescan so that its end cannot be missed. The token dies with
    // this function, together with the counter the callback refers to.
    Platform::NotificationCenter::defaultCenter().addObserver(
        token, AppNotification::ScanFinishedNotificationName(), [&](const Platform::Notification&) { ++finished; });
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    return Platform::RunLoop::runUntil(
        [&] {
            // Each condition covers a gap left by the others: the manager may not be scanning yet
            // right after the rescan call, and sizes are still being worked out after the scan has
            // finished.
            return finished > 0 && !manager->isScanning() && SizeCalculation::GetInstance().itemsInCalculation().empty()
                && ScanResultInfoViewController::computeData().appsSizeIsCalculated;
        },
        90.0);
}

class RecordingDelegate : public ScanResultInfoViewDelegate {
public:
    void onScanResultInfoViewSelectedForShowScreenState(unsigned screenState) override
    {
        states.push_back(screenState);
    }
    // Keeps the order of the calls and any repeats, so an extra call would show up as well.
    std::vector<unsigned> states;
};

// Sends only the release, at the widget's centre, so it suits widgets that act on release. The
// event is delivered directly, and the effect can be checked as soon as this returns.
void click(QWidget* widget)
{
    const QPointF point(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent release(
        QEvent::MouseButtonRelease, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

} // namespace

TEST(ScanResultsSummary, TheTilesShowTheNumbersOfAScan)
{
    ASSERT_TRUE(buildMac());
    // Set before the scan: the sample applications have just been made, and the unused count below
    // is taken with no minimum age.
    NSUserDefaultsSettings::setLargeAndOldMinDateInterval(0);
    ASSERT_TRUE(scanAndWaitForSizes());

    const ScanResultInfoViewData data = ScanResultInfoViewController::computeData();
    // The suite counts its two applications, and once among the unused.
    EXPECT_EQ(data.countOfApps, 4);
    // Alpha, Beta and the suite as one make 3, whereas the total of 4 counts Gamma One and Gamma
    // Two separately.
    EXPECT_EQ(data.countOfUnusedApps, 3);
    EXPECT_EQ(data.countOfRemainsGroups, 1);
    EXPECT_EQ(data.countOfTotalRemainsFiles, 3);
    // Sizes are lower bounds, since bundles and preferences add bytes of their own. Here it is
    // 250000 + 16384 = 266384, with at least 4096 for each of the four applications.
    EXPECT_GE(data.sizeOfApps, 250000u + 4 * 4096u);
    EXPECT_GE(data.sizeOfRemains, 50000u);
    EXPECT_EQ(data.countOfExtensions, 0);
    EXPECT_EQ(data.sizeOfExtensions, 0u);
    EXPECT_TRUE(data.remainsSizeIsCalculated);

    ScanResultInfoViewController summary;
    summary.updateContent();
    SummaryScanInfoForGroupVC* apps = summary.applicationsSummary();
    EXPECT_EQ(apps->firstKeyLabel()->text(), "Applications");
    EXPECT_EQ(apps->firstValueLabel()->text(), "4");
    EXPECT_EQ(apps->secondKeyLabel()->text(), "Unused:");
    EXPECT_EQ(apps->secondValueLabel()->text(), "3");
    EXPECT_EQ(apps->sizeLabel()->text(), ScanResultInfoViewController::sizeText(data.sizeOfApps));
    EXPECT_TRUE(apps->sizeProgressIndicator()->isHidden());
    EXPECT_EQ(summary.extensionsSummary()->firstKeyLabel()->text(), "Extensions");
    EXPECT_EQ(summary.extensionsSummary()->secondKeyLabel()->text(), "Startup items:");
    // There are no extensions, and a size of zero is shown as a minus sign, not as a number of
    // bytes.
    EXPECT_EQ(summary.extensionsSummary()->sizeLabel()->text(), QString(QChar(0x2212)));
    EXPECT_EQ(summary.remainsSummary()->firstKeyLabel()->text(), "Remains");
    EXPECT_EQ(summary.remainsSummary()->secondKeyLabel()->text(), "Total files:");
    EXPECT_EQ(summary.remainsSummary()->secondValueLabel()->text(), "3");
    summary.show();
    ViewsTestSupport::saveScreenshot(summary, QStringLiteral("scan-results-summary"));
}

TEST(ScanResultsSummary, DuringAScanEverySpinnerTurns)
{
    ASSERT_TRUE(buildMac());
    const auto manager = AppsListManager::GetInstance();
    // The state is set by hand, without a real scan, so it holds still while the tiles are
    // checked.
    manager->setIsScanning(true);
    ScanResultInfoViewController summary;
    summary.updateContent();
    for (SummaryScanInfoForGroupVC* tile : summary.allSummaries()) {
        // EXPECT lets the test go on after a failure. An ASSERT would return before the scanning
        // state is set back and leave the shared manager scanning for later tests.
        EXPECT_FALSE(tile->sizeProgressIndicator()->isHidden());
        EXPECT_EQ(tile->sizeLabel()->text(), QString(QChar(0x2212)));
    }
    manager->setIsScanning(false);
}

TEST(ScanResultsSummary, TilesStackWithTheirPaddingAndAlignTheirValues)
{
    ScanResultInfoViewController summary;
    // Each tile takes 86 plus 10 above and 10 below, so the tops lie 106 apart at 10, 116 and 222,
    // and three tiles make 3 * 106 = 318.
    EXPECT_EQ(ScanResultInfoViewController::contentHeight(), 318);
    EXPECT_EQ(summary.applicationsSummary()->geometry(), QRect(10, 10, 480, 86));
    EXPECT_EQ(summary.extensionsSummary()->geometry(), QRect(10, 116, 480, 86));
    EXPECT_EQ(summary.remainsSummary()->geometry(), QRect(10, 222, 480, 86));
    summary.updateContent();
    // Read after updateContent, because the column depends on the widths of the key texts.
    const qreal column = summary.applicationsSummary()->valuesMinX();
    for (SummaryScanInfoForGroupVC* tile : summary.allSummaries())
        EXPECT_EQ(tile->valuesMinX(), column);
    // "Startup items:" is the widest key: the others follow it.
    EXPECT_GT(column,
        summary.extensionsSummary()->secondKeyLabel()->x()
            + summary.extensionsSummary()->secondKeyLabel()->fontMetrics().horizontalAdvance(
                QStringLiteral("Startup items:")));
    // The column never moves left.
    summary.applicationsSummary()->setValuesMinX(10);
    EXPECT_EQ(summary.applicationsSummary()->valuesMinX(), column);
    summary.applicationsSummary()->setValuesMinX(column + 20);
    EXPECT_EQ(summary.applicationsSummary()->valuesMinX(), column + 20);
}

TEST(ScanResultsSummary, ATileClickAsksForItsScreen)
{
    ScanResultInfoViewController summary;
    RecordingDelegate delegate;
    summary.setDelegate(&delegate);
    click(summary.applicationsSummary());
    click(summary.extensionsSummary());
    click(summary.remainsSummary());
    // The tiles were clicked from top to bottom, but the screen numbers do not follow that order:
    // extensions ask for 2 and remains for 1.
    EXPECT_EQ(delegate.states, (std::vector<unsigned> { 0, 2, 1 }));
    summary.setPointingHandCursorEnabled(false);
    EXPECT_FALSE(summary.pointingHandCursorEnabled());
    EXPECT_EQ(summary.remainsSummary()->cursor().shape(), Qt::ArrowCursor);
}

TEST(ScanResultsSummary, CountsUseTheLocalesGroupingAndZeroBytesAMinusSign)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ScanResultInfoViewController::countText(1234567), "1,234,567");
    EXPECT_EQ(ScanResultInfoViewController::countText(999), "999");
    EXPECT_EQ(ScanResultInfoViewController::sizeText(0), QString(QChar(0x2212)));
    // Units are decimal: 12300000 / 1000000 = 12.3. With units of 1024 the number would be
    // smaller.
    EXPECT_EQ(ScanResultInfoViewController::sizeText(12300000), "12.3 MB");
    // The same number must now come out with dots, so the text has to follow the default locale at
    // the time of the call and not one kept from earlier.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ScanResultInfoViewController::countText(1234567), "1.234.567");
}

// A fresh tile shows nothing of its own: spinner hidden, size empty.
TEST(SummaryTile, AFreshTileShowsNoSizeAndNoSpinnerAndTheSecondKeyGetsAColon)
{
    SummaryScanInfoForGroupVC tile;
    EXPECT_TRUE(tile.sizeProgressIndicator()->isHidden());
    EXPECT_TRUE(tile.sizeLabel()->text().isEmpty());
    tile.displayData().firstKeyValuePair = { QStringLiteral("Remains"), QStringLiteral("3") };
    // The key is given without a colon; the tile adds it to the second key and leaves the first as
    // it is.
    tile.displayData().secondKeyValuePair = { QStringLiteral("Total files"), QStringLiteral("16") };
    tile.displayData().progressIndicatorHidden = false;
    // The labels are read only after this call, which carries the values from the display data
    // into the view.
    tile.updateView();
    EXPECT_EQ(tile.firstKeyLabel()->text(), "Remains");
    EXPECT_EQ(tile.secondKeyLabel()->text(), "Total files:");
    EXPECT_FALSE(tile.sizeProgressIndicator()->isHidden());
    EXPECT_EQ(SummaryScanInfoForGroupVC::tileHeight(), 86);
}

// The extensions tile counts the extensions the groups list shows and adds
// up the size of every group once its sizes are known.
TEST(ScanResultsSummary, TheExtensionsTileAddsUpTheGroupsSizes)
{
    SampleMac mac;
    // Two launch agents, one for each label, are what the lower bound of 2 below rests on.
    for (const char* label : { "com.test.alpha.sync", "com.test.beta.watch" }) {
        mac.addLaunchAgent(QStringLiteral("~/Library/LaunchAgents/%1.plist").arg(QLatin1String(label)),
            QLatin1String(label), { QStringLiteral("/usr/bin/true") });
    }
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanAndWaitForSizes());
    // The helper above has waited for the applications only; comparing the extensions' total
    // earlier could catch it half added up.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [] { return ScanResultInfoViewController::computeData().extensionsSizeIsCalculated; }, 30.0));

    const ScanResultInfoViewData data = ScanResultInfoViewController::computeData();
    uint64_t groupsSize = 0;
    // Hidden groups are included in the sum, so the tile's size covers them as well.
    for (const auto& group : ExtManager::sharedManager()->extGroups()->allGroupsIncludeHidden())
        groupsSize += group->totalSize();
    EXPECT_EQ(data.countOfExtensions, qsizetype(ExtManager::sharedManager()->countOfExtensions()));
    EXPECT_GE(data.countOfExtensions, 2);
    EXPECT_GT(data.sizeOfExtensions, 0u);
    EXPECT_EQ(data.sizeOfExtensions, groupsSize);

    ScanResultInfoViewController summary;
    summary.updateContent();
    EXPECT_EQ(summary.extensionsSummary()->sizeLabel()->text(),
        ScanResultInfoViewController::sizeText(data.sizeOfExtensions));
    EXPECT_TRUE(summary.extensionsSummary()->sizeProgressIndicator()->isHidden());
    summary.show();
    ViewsTestSupport::saveScreenshot(summary, QStringLiteral("scan-results-summary-extensions"));
}

} // namespace ScanResultsSummaryTestFile
