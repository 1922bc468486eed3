/*
 * Exercises the bottom bar, the tool bar and the application info bar as free-standing widgets,
 * without a main window around them. The bottom bar pulls its counts from a static provider that
 * the fixture replaces with fixed numbers, and it drops a recommendation when a notification says
 * so. The tool bar follows the news state kept by PromoManager, and the info bar gets an entry
 * from a real scan of a sample Mac. Provider, default locale and managers live outside the bars,
 * so what a test sets there outlasts its bar; the fixture resets only the provider.
 */
#include <gtest/gtest.h>

#include "Core/NSStringFileSize.h"
#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Network/PromoManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Views/Main/AppInfoBarVC.h"
#include "Views/Main/BottomBarStatusLabel.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Controls/BlinkingButton.h"
#include "Views/Main/ToolBarVC.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>

namespace BarsTestFile {

namespace {

using Summary = BottomBarVC::SelectionSummary;

class BottomBarTest : public testing::Test {
protected:
    // The expected texts hold "1,234" and "12.3 MB", so the separators must not depend on the
    // locale of the machine that runs the tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The provider is static and would otherwise answer with this test's numbers for a bar made
    // later.
    void TearDown() override { BottomBarVC::setSelectionSummaryProvider(nullptr); }

    // The lambda holds its own copy of the summary, since callers pass temporaries. The provider
    // goes in first because updateRemoveStatus() has to find the new numbers when it refreshes the
    // bar.
    void show(const Summary& summary)
    {
        BottomBarVC::setSelectionSummaryProvider([summary] { return summary; });
        bar.updateRemoveStatus();
    }

    BottomBarVC bar;
};

} // namespace

TEST_F(BottomBarTest, TheSummaryCountsApplicationsOrFilesAndAddsTheKnownSize)
{
    // The first two numbers choose what is counted: with { 1, 0, 12 } the text counts 1
    // application, but as soon as the second is not zero it counts the files, so { 2, 1, 7 } reads
    // "7 files". The fourth is the size in bytes, in decimal units (12300000 gives 12.3 MB); it is
    // left out when it is zero or when the last flag says it is not known. { 0, 0, 4 } still reads
    // "0 applications", yet the label shows and the button is enabled.
    const struct {
        Summary summary;
        const char* text;
        bool hidden;
        bool removeEnabled;
    } cases[] = {
        { { 0, 0, 0, 0, true }, "0 applications", true, false },
        { { 1, 0, 12, 12300000, true }, "1 application - <b>12.3 MB</b>", false, true },
        { { 1, 0, 12, 12300000, false }, "1 application", false, true },
        { { 0, 1, 3, 5000, true }, "3 files - <b>5 KB</b>", false, true },
        { { 2, 1, 7, 0, true }, "7 files", false, true },
        { { 0, 0, 4, 0, true }, "0 applications", false, true },
        { { 1234, 0, 5000, 0, true }, "1,234 applications", false, true },
    };
    for (const auto& c : cases) {
        show(c.summary);
        EXPECT_EQ(bar.statusMarkedUpText(), c.text);
        // The bar itself is not shown in this test, so isVisible() would be false in every case;
        // isHidden() tells only whether the label was hidden explicitly.
        EXPECT_EQ(bar.statusLabel()->isHidden(), c.hidden) << c.text;
        EXPECT_EQ(bar.removeButton()->isEnabled(), c.removeEnabled) << c.text;
    }
    EXPECT_EQ(bar.removeButton()->text(), "Remove");
    EXPECT_EQ(bar.removeButton()->objectName(), "uaid:RemoveSelectedItemsButton");
}

TEST_F(BottomBarTest, ALongSummaryIsCutAtItsTailBeforeTheRemoveButton)
{
    bar.resize(1000, 60);
    bar.show();
    show({ 3, 0, 40, 1050000000, true });
    EXPECT_EQ(bar.statusLabel()->displayedText(), "3 applications - 1.05 GB");
    EXPECT_LT(bar.statusLabel()->geometry().right(), bar.removeButton()->geometry().left());
    ViewsTestSupport::saveScreenshot(bar, QStringLiteral("bottom-bar"));

    // Narrowed while on screen, with no new summary: the label has to cut its text again from the
    // resize alone.
    bar.resize(300, 60);
    const QString shown = bar.statusLabel()->displayedText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // chopped(1) takes the ellipsis off; what remains must be an unchanged beginning of the full
    // text, wherever the cut falls with the font in use.
    EXPECT_TRUE(QStringLiteral("3 applications - 1.05 GB").startsWith(shown.chopped(1)));
    EXPECT_LT(bar.statusLabel()->geometry().right(), bar.removeButton()->geometry().left());
    ViewsTestSupport::saveScreenshot(bar, QStringLiteral("bottom-bar-narrow"));
}

TEST_F(BottomBarTest, ARecommendationShowsTheButtonWhichKeepsItUntilItIsHidden)
{
    bar.resize(1000, 60);
    bar.show();
    EXPECT_TRUE(bar.isAlertButtonHidden());
    bar.showAlertButtonForRecommendationType(2, { { QStringLiteral("LeftoversSize"), 100 } });
    EXPECT_EQ(bar.recommType(), 2);
    EXPECT_FALSE(bar.isAlertButtonHidden());
    // It blinks while it shows.
    ASSERT_TRUE(bar.alertButton()->timer());
    EXPECT_TRUE(bar.alertButton()->timer()->isValid());
    // At the left end, before the summary.
    EXPECT_LT(bar.alertButton()->geometry().right(), bar.statusLabel()->geometry().left());
    EXPECT_LT(bar.statusLabel()->geometry().right(), bar.removeButton()->geometry().left());
    // A later one waits until this one was dealt with.
    bar.showAlertButtonForRecommendationType(0, {});
    EXPECT_EQ(bar.recommType(), 2);

    // The checks follow each post directly, with no turn of the run loop, so the bar has to react
    // while post() runs.
    const auto hide = [](const QVariantMap& userInfo) {
        Platform::NotificationCenter::defaultCenter().post(
            NSUserDefaultsSettings::kHideRecommendationWithTypeNotificationName, userInfo);
    };
    // Type 0 does not match the type 2 on show, so the button stays; only the matching type takes
    // it away.
    hide({ { QStringLiteral("type"), 0 } });
    EXPECT_FALSE(bar.isAlertButtonHidden());
    hide({ { QStringLiteral("type"), 2 } });
    EXPECT_TRUE(bar.isAlertButtonHidden());
    // Either no timer at all or one that is no longer valid counts as having stopped blinking.
    EXPECT_FALSE(bar.alertButton()->timer() && bar.alertButton()->timer()->isValid());
    bar.showAlertButtonForRecommendationType(0, {});
    EXPECT_EQ(bar.recommType(), 0);
    // With type 0 on show, a notification that names no type hides the button as well.
    hide({});
    EXPECT_TRUE(bar.isAlertButtonHidden());

    bar.locationManagerFoundLocations({ QStringLiteral("/Volumes/Apps") });
    EXPECT_TRUE(bar.shouldShowAddLocationSuggestion());
    bar.locationManagerFoundLocations({});
    EXPECT_FALSE(bar.shouldShowAddLocationSuggestion());
}

TEST(ToolBar, TheTitleIsTheNameForTitlesAndNewsHideWithoutFreshNews)
{
    // Marked as read before the bar is made, so the bar must take the state over when it is built,
    // not only on a later change.
    PromoManager::GetInstance()->markNewsAsReaded();
    ToolBarVC bar;
    bar.resize(1000, 40);
    EXPECT_EQ(bar.titleLabel()->text(), "Brisko Pro");
    EXPECT_EQ(bar.newsButton()->toolTip(), "Oruvex News");
    EXPECT_EQ(bar.helpDeskButton()->toolTip(), "Support");
    EXPECT_EQ(bar.supportButton()->toolTip(), "Premium Support");
    EXPECT_TRUE(bar.newsButton()->isHidden());
    EXPECT_TRUE(bar.newsBadge()->isHidden());
    bar.show();
    ViewsTestSupport::saveScreenshot(bar, QStringLiteral("tool-bar"));
}

// Nothing read yet: even the embedded news page counts as fresh, until the
// news are marked as read.
TEST(ToolBar, TheNewsButtonShowsWhileTheNewsAreFresh)
{
    ToolBarVC bar;
    bar.resize(1000, 40);
    EXPECT_FALSE(bar.newsButton()->isHidden());
    PromoManager::GetInstance()->markNewsAsReaded();
    EXPECT_TRUE(bar.newsButton()->isHidden());
}

TEST(AppInfoBar, ShowsTheDatesAndTheSizeOnceItIsKnown)
{
    SampleMac mac;
    mac.addApplication({ .name = QStringLiteral("Alpha"), .bundleId = QStringLiteral("com.test.alpha") });
    mac.addFile(QStringLiteral("~/Library/Caches/com.test.alpha/cache.db"), 250000);
    ASSERT_TRUE(mac.build());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto manager = AppsListManager::GetInstance();
    bool finished = false;
    auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(token, AppNotification::ScanFinishedNotificationName(),
        [&](const Platform::Notification&) { finished = true; });
    // The observer is in place before the scan starts, so even a scan that ends quickly sets the
    // flag.
    manager->rescan();

    AppInfoBarVC bar;
    bar.resize(620, AppInfoBarVC::kHeight);
    bar.showAppItem(nullptr);
    EXPECT_TRUE(bar.installedLabel()->text().isEmpty());
    std::shared_ptr<AppsListEntry> alpha;
    // The condition also stores the entry: the list may be empty for a while after rescan(), and
    // the wait ends as soon as it has a first item.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] {
            const auto items = manager->getList()->getAppsWithSort(SORT_TYPE(0));
            alpha = items.empty() ? nullptr : items.front();
            return alpha != nullptr;
        },
        30));
    // While the scan runs the size is not known.
    if (manager->isScanning()) {
        // Checked only if the scan is still running at this point; on a fast machine it may be
        // over, and the size may then be known.
        bar.showAppItem(alpha);
        EXPECT_TRUE(bar.sizeLabel()->text().isEmpty());
    }
    // The end of the scan and the size of this entry are awaited together, as the size text below
    // needs the final total.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return finished && alpha->dependenciesContainer()->isSizeCalculated(); }, 60));
    bar.showAppItem(alpha);
    EXPECT_TRUE(bar.installedLabel()->text().startsWith("Installed: ")) << bar.installedLabel()->text().toStdString();
    EXPECT_TRUE(bar.lastOpenedLabel()->text().startsWith("Last Opened: "));
    // The expected text comes from the same formatter and the container's own total, so this
    // checks which value the bar shows, not how sizes are written.
    EXPECT_EQ(bar.sizeLabel()->text(),
        "Size: "
            + NSStringFileSize::convertToStringFromFileSize(uint64_t(alpha->dependenciesContainer()->getTotalSize())));
    bar.show();
    ViewsTestSupport::saveScreenshot(bar, QStringLiteral("app-info-bar"));
}

} // namespace BarsTestFile
