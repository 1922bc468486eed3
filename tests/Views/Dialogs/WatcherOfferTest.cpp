// The recommendation popover over the bottom bar's recommendation button:
// what each recommendation says, what its answers do, what it stores, and
// how it closes.

#include "Core/NSStringFileSize.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Model/ScanDriving.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AnimationDuration.h"
#include "TestSupport.h"
#include "Views/Controls/BlinkingButton.h"
#include "Views/Dialogs/WatcherOfferWC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Support/ClockScope.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"

#include <QApplication>
#include <QDateTime>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "Core/NSStringFileSize.h"

namespace WatcherOfferTestFile {

namespace {

// The text as the user reads it. A rich-text label holds markup, so it goes through a document
// that drops the tags and turns entities back into characters: "&lt;Nut&gt;" reads "<Nut>". Other
// labels are returned as they are.
QString shownText(const QLabel* label)
{
    if (label->textFormat() != Qt::RichText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Collects the user info of each notification with the given name. Create it before the step that
// posts, since what was posted earlier is not recorded.
class Notices {
public:
    explicit Notices(const QString& name)
    {
        Platform::NotificationCenter::defaultCenter().addObserver(m_token, name,
            [this](const Platform::Notification& notification) { received.push_back(notification.userInfo); });
    }
    std::vector<QVariantMap> received;

private:
    // Only the pointer matters here, as this observer's identity; the number in it is not read by
    // this class.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

// The bottom bar at the foot of a window tall enough for the popover above
// its button.
class WatcherOfferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager, the settings and the popover are shared between tests, so each test begins
        // with no recommendation remembered.
        RecommendationsManager::sharedManager().reset();
        // Opening the offer to watch the Trash turns this setting off, so it is turned on again
        // for every test.
        NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(true);
        host.resize(720, 300);
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the upper 240 of the window's 300 and pushes the bar of 60 to the
        // foot.
        layout->addStretch();
        bar = new BottomBarVC(&host);
        bar->setFixedHeight(60);
        layout->addWidget(bar);
        host.show();
        // Lets the window show and lay itself out, so that the button has its final place when the
        // popover is positioned by it.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window can already be gone while the answer is still due, so both are asked. Closing
        // here keeps a left-over popover or answer out of the next test.
        if (popover().hasPendingCompletion() || popover().isVisible())
            popover().closeButtonPressed();
        RecommendationsManager::sharedManager().reset();
    }
    static WatcherOfferWC& popover() { return WatcherOfferWC::sharedController(); }

    // Told by the recommendations, then the button pressed.
    void recommendAndOpen(int type, const QVariantMap& info)
    {
        bar->showAlertButtonForRecommendationType(type, info);
        // A failed ASSERT leaves only this helper and not the test that called it, so the test's
        // own checks still run afterwards.
        ASSERT_FALSE(bar->isAlertButtonHidden());
        bar->alertButton()->click();
        ASSERT_TRUE(popover().isVisible());
    }
    QString screenshot(const QString& name)
    {
        return ViewsTestSupport::saveScreenshot(host, { popover().window() }, name);
    }
    static uint64_t now() { return uint64_t(QDateTime::currentSecsSinceEpoch()); }

    // Declared first, the clock is in place before the widgets are made and goes only after they
    // are destroyed.
    ViewsTestSupport::ClockScope clockScope;
    QWidget host;
    BottomBarVC* bar = nullptr;
};

} // namespace

TEST_F(WatcherOfferTest, TheLeftoversRecommendationOffersToReviewThemAndStandsAboveTheButton)
{
    Notices showLeftovers(QStringLiteral("ShowAndSelectLeftovers"));
    // Sizes are told in decimal units: 5200000 bytes divided by 1000000 make the 5.2 MB of the
    // title.
    recommendAndOpen(2, { { RecommendationsManager::kLeftoversSizeKey, QVariant::fromValue<qulonglong>(5200000) } });
    EXPECT_EQ(shownText(popover().titleLabel()), "You have 5.2 MB of Remains.");
    EXPECT_EQ(shownText(popover().subtitleLabel()),
        "Would you like to review and remove them to cleanup your disk from junk?");
    EXPECT_TRUE(popover().infoLabel()->isHidden());
    // The date is stored when the popover opens, before any answer. The 5 seconds allow for the
    // time between storing and checking.
    EXPECT_NEAR(double(NSUserDefaultsSettings::lastRecommendationThreeDate()), double(now()), 5);
    // 10 to the left of the button, its lower edge 35 above the button's.
    const QRect button(bar->alertButton()->mapToGlobal(QPoint(0, 0)), bar->alertButton()->size());
    const QRect window = popover().window()->frameGeometry();
    EXPECT_EQ(window.left(), button.left() - 10);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the real edge: a
    // top of 100 and a height of 20 give 119, while the edge is at 120.
    EXPECT_EQ(window.bottom() + 1, button.bottom() + 1 - 35);
    // Without the note the buttons keep 19 from the lower edge of the body.
    EXPECT_EQ(popover().window()->bodyRect().bottom() - popover().yesButton()->geometry().bottom(), 19);
    screenshot(QStringLiteral("recommendation-leftovers"));

    popover().yesButton()->click();
    // Yes removes nothing itself here; it posts one request to show the leftovers.
    EXPECT_EQ(showLeftovers.received.size(), 1u);
    EXPECT_FALSE(popover().isVisible());
    EXPECT_TRUE(bar->isAlertButtonHidden()) << "the answer hides the button";
    // The answer also leaves the date of the last recommendation dealt with, which the reset in
    // SetUp had cleared.
    ASSERT_TRUE(RecommendationsManager::sharedManager().lastProcessedRecommendationDate());
}

TEST_F(WatcherOfferTest, WatchingTheTrashIsOfferedOnceAndYesSwitchesItOn)
{
    recommendAndOpen(0, {});
    EXPECT_FALSE(NSUserDefaultsSettings::showMonitorTrashFolderAlertButton()) << "whatever the answer";
    EXPECT_EQ(shownText(popover().titleLabel()),
        "When you move any application to the Trash from your Mac, several related items still left on your disk.");
    EXPECT_TRUE(shownText(popover().subtitleLabel()).startsWith("Would you like Brisko"));
    EXPECT_FALSE(popover().infoLabel()->isHidden());
    EXPECT_EQ(popover().infoLabel()->text(), "* You can change this option later in the Preferences.");
    // When the note is shown it stands above the buttons, which move down to make room for it.
    EXPECT_GT(popover().yesButton()->geometry().top(), popover().infoLabel()->geometry().bottom());
    screenshot(QStringLiteral("recommendation-watch-trash"));

    // Reads the stored value itself, so a setting that was never stored can be told from one that
    // is off.
    const auto stored = [] {
        return Platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("KEY_monitorTrashFolder"));
    };
    const QVariant before = stored();
    popover().noButton()->click();
    // No has to leave the setting as it was, stored or not, rather than write "off".
    EXPECT_EQ(stored(), before);
    // The bar is told directly and does not ask the setting that the first opening turned off, so
    // the offer can be opened a second time.
    recommendAndOpen(0, {});
    popover().yesButton()->click();
    EXPECT_TRUE(stored().toBool());
}

TEST_F(WatcherOfferTest, ApplicationsInTheTrashAreNamedLiterallyAndYesAsksForTheirRemoval)
{
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    SampleMac mac;
    // The ampersand and the angle brackets would be read as markup in a rich-text label if the
    // name were put in unescaped.
    mac.addApplication({ .name = QStringLiteral("Bolt & <Nut>"),
        .bundleId = QStringLiteral("com.test.bolt"),
        .folder = QStringLiteral("~/.Trash") });
    mac.addApplication({ .name = QStringLiteral("Other"),
        .bundleId = QStringLiteral("com.test.other"),
        .folder = QStringLiteral("~/.Trash") });
    ASSERT_TRUE(mac.build());
    // Set up before the rescan starts, so that the end of the scan cannot be missed.
    ScanDriving::ScanNotifications notifications;
    AppsListManager::GetInstance()->rescan();
    ASSERT_TRUE(ScanDriving::waitForScans(notifications, 1));
    ASSERT_TRUE(RecommendationsManager::sharedManager().doWeNeedToShowRecommendationTwo());
    auto applications = AppsListManager::GetInstance()->findAppItemsFullyInTrash();
    // The title names the first application it is given, so the order has to be fixed: "Bolt &
    // <Nut>" comes before "Other".
    std::sort(applications.begin(), applications.end(),
        [](const auto& a, const auto& b) { return a->displayName() < b->displayName(); });
    ASSERT_EQ(applications.size(), 2u);
    QVariantList items;
    uint64_t total = 0;
    for (const auto& application : applications) {
        items << QVariant::fromValue(application);
        // A negative size counts as nothing. Converted to an unsigned number, -1 would become the
        // largest value there is and spoil the total.
        total += uint64_t(std::max<int64_t>(0, application->dependenciesContainer()->getTotalSize()));
    }
    // The button tells the applications' size as the lists have it when
    // it is pressed.
    const QVariantMap info { { RecommendationsManager::kAppItemsInTrashKey, items },
        { RecommendationsManager::kTotalSizeKey, QVariant::fromValue<qulonglong>(total) } };

    Notices removal(QStringLiteral("RemoveAppsInTrash"));
    recommendAndOpen(1, info);
    // The first application is named and the rest are counted: 2 - 1 = 1 other.
    EXPECT_EQ(
        shownText(popover().titleLabel()).toStdString(), "Bolt & <Nut> and 1 other app have been moved to Trash.");
    // Formatted by the same function as in the program, so the test does not depend on the exact
    // size of the sample files.
    EXPECT_TRUE(shownText(popover().subtitleLabel()).contains(NSStringFileSize::convertToStringFromFileSize(total)))
        << shownText(popover().subtitleLabel()).toStdString();
    EXPECT_NEAR(double(NSUserDefaultsSettings::lastRecommendationTwoDate()), double(now()), 5);
    screenshot(QStringLiteral("recommendation-applications-in-trash"));
    popover().yesButton()->click();
    ASSERT_EQ(removal.received.size(), 1u);
    // The request carries both applications along, so its receiver need not search the Trash
    // again.
    EXPECT_EQ(removal.received.front().value(RecommendationsManager::kAppItemsInTrashKey).toList().size(), 2);
}

TEST_F(WatcherOfferTest, ANewRequestWhileOneIsOpenClosesItWithoutAnAnswerAndShowsNothing)
{
    std::vector<int> answers;
    // Opens the popover by its other way in, which takes a callback and does not need the bar's
    // button.
    popover().showSuggestionToAddRunningAppFolderIntoLocationsAtPosition(
        QPoint(200, 250), 2, [&answers](int response) { answers.push_back(response); });
    ASSERT_TRUE(popover().isVisible());
    bar->showAlertButtonForRecommendationType(2, { { RecommendationsManager::kLeftoversSizeKey, 2000000 } });
    bar->alertButton()->click();
    // The press on the bar's button uses itself up on closing the open popover. Its callback hears
    // that there was no answer, and the recommendation is not shown yet.
    EXPECT_EQ(answers, std::vector<int> { WatcherOfferWC::ResponseClosedWithoutAnswer });
    EXPECT_FALSE(popover().isVisible());
    EXPECT_FALSE(popover().hasPendingCompletion());
    // The next press shows it.
    bar->showAlertButtonForRecommendationType(2, { { RecommendationsManager::kLeftoversSizeKey, 2000000 } });
    bar->alertButton()->click();
    EXPECT_TRUE(popover().isVisible());
    EXPECT_TRUE(shownText(popover().titleLabel()).startsWith("You have 2 MB"));
}

TEST_F(WatcherOfferTest, LosingTheFocusClosesAtOnceAndAnswersATenthOfASecondLater)
{
    std::vector<int> answers;
    popover().showSuggestionToAddRunningAppFolderIntoLocationsAtPosition(
        QPoint(200, 250), 1, [&answers](int response) { answers.push_back(response); });
    ASSERT_TRUE(popover().window()->isVisible());
    // A second window of the same program is needed to take the focus.
    QWidget elsewhere;
    elsewhere.show();
    // The popover has to be the active window first, or making the other one active would take
    // nothing away from it.
    QApplication::setActiveWindow(popover().window());
    QApplication::processEvents();
    QApplication::setActiveWindow(&elsewhere);
    QApplication::processEvents();
    EXPECT_FALSE(popover().window()->isVisible());
    // The window is gone but the callback has not been called: the answer waits for the test
    // clock, which stands still until it is advanced.
    EXPECT_TRUE(answers.empty());
    clockScope.clock->advance(0.1);
    EXPECT_EQ(answers, std::vector<int> { WatcherOfferWC::ResponseClosedWithoutAnswer });
    EXPECT_FALSE(popover().isVisible());
}

TEST_F(WatcherOfferTest, TheCloseButtonAnswersTwo)
{
    std::vector<int> answers;
    popover().showSuggestionToAddRunningAppFolderIntoLocationsAtPosition(
        QPoint(200, 250), 1, [&answers](int response) { answers.push_back(response); });
    popover().closeButton()->click();
    popover().showSuggestionToAddRunningAppFolderIntoLocationsAtPosition(
        QPoint(200, 250), 1, [&answers](int response) { answers.push_back(response); });
    popover().noButton()->click();
    // One list takes the answers of both showings. Two entries in this order mean that each
    // showing answered once and that the close button is told apart from No.
    EXPECT_EQ(answers, (std::vector<int> { WatcherOfferWC::ResponseClose, WatcherOfferWC::ResponseNo }));
}

TEST_F(WatcherOfferTest, APopoverShownWhileTheLastOneFadesOutStaysOnScreen)
{
    // Lets the fades take real time, as without them there is no overlap to test. The factor is
    // shared, so it goes back to 0 at the end.
    Platform::AnimationDuration::setFactor(1);
    const QVariantMap info { { RecommendationsManager::kLeftoversSizeKey, 3000000 } };
    const auto fadedIn = [&] { return popover().window()->windowOpacity() == 1.0; };
    recommendAndOpen(2, info);
    // The first fade-in has to be complete, so that No starts a fade-out from full opacity.
    ASSERT_TRUE(Platform::RunLoop::runUntil(fadedIn, 30.0));
    popover().noButton()->click();
    // Shown again while the last one fades out: the fade-out, shorter than
    // the fade-in, would have closed the window before the fade-in ends.
    recommendAndOpen(2, info);
    // At full opacity there would be no fade-in under way for the old fade-out to cut short, and
    // the test would show nothing.
    EXPECT_LT(popover().window()->windowOpacity(), 1.0) << "it fades in again";
    // The outcome is not checked here; if the fade-in does not finish, the opacity check at the
    // end fails.
    Platform::RunLoop::runUntil(fadedIn, 30.0);
    // Whatever the first fade-out left on the main queue runs now, before the window is looked at.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(popover().window()->isVisible());
    // The second showing has not been answered, so its completion must not have been used up by
    // the end of the first.
    EXPECT_TRUE(popover().hasPendingCompletion());
    EXPECT_DOUBLE_EQ(popover().window()->windowOpacity(), 1.0);
    Platform::AnimationDuration::setFactor(0);
}

} // namespace WatcherOfferTestFile
