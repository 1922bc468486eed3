/*
 * Checks how the shared manager treats news offered by a local server: whether they count as
 * fresh, when the news window opens by itself and when a check fetches at all. offerNews() puts up
 * an XML page with a version, an archive address and options, the manager's downloader fetches it,
 * and the cases read the outcome from the manager and the stored defaults. The manager starts its
 * first fetch on being made, so a case offers its news before it asks for the instance.
 */
#include "Core/AppNotification.h"
#include "Network/AppRemoteSettings.h"
#include "Network/HTMLDownloader.h"
#include "Network/NSUserDefaultsPromoManagerDefaults.h"
#include "Network/PromoManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"
#include "TestZip.h"

#include <gtest/gtest.h>

namespace PromoManagerNewsTestFile {

namespace {

const QString kNewsPath = QStringLiteral("/promo/mac-brisko/news2Pro.xml");

class PromoManagerNewsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_server.useAsMakersWebSite();
        // The handler is static and holds this fixture's address, so TearDown has to replace it
        // before m_autoShown is gone.
        PromoManager::setNewsAutoShowHandler([this] { ++m_autoShown; });
    }
    void TearDown() override { PromoManager::setNewsAutoShowHandler({}); }

    void offerNews(int version, const QString& data)
    {
        const QString zip = QStringLiteral("/promo/mac-brisko/news%1.zip").arg(version);
        // The version is filled in first, then address and data together in one pass, so a percent
        // sign in the address is not taken for a place marker. Version 2 points to news2.zip.
        m_server.setResponse(kNewsPath,
            { 200,
                QStringLiteral("<promo><news><version>%1</version><url>%2</url><data>%3</data></news></promo>")
                    .arg(version)
                    .arg(m_server.urlForPath(zip).toString(), data)
                    .toUtf8() });
        m_server.setResponse(zip, { 200, TestZip::archive({ { "news.html", "<p>news</p>" } }) });
    }

    // The shared manager, once its news downloader has stored what the
    // server offers and announced it.
    std::shared_ptr<PromoManager> managerAfterDownload(int version)
    {
        const auto manager = PromoManager::GetInstance();
        EXPECT_TRUE(
            Platform::RunLoop::runUntil([&] { return manager->getNewsDowloader()->getVersion() == version; }, 30));
        // What the new version announces is posted to the main queue.
        EXPECT_TRUE(TestSupport::drainMainQueue());
        return manager;
    }

    TestHttpsServer m_server;
    int m_autoShown = 0;
};

} // namespace

TEST_F(PromoManagerNewsTest, NewsAreFreshUntilReadAndAgainWhenAHigherVersionArrives)
{
    offerNews(0, QString());
    const auto manager = PromoManager::GetInstance();
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return manager->getNewsDowloader()->unfinishedFetchCount() == 0; }, 30));
    EXPECT_EQ(manager->getNewsDowloader()->getVersion(), 0);
    // Version 0 is fresh too: having read nothing is not the same as having read version 0, which
    // is what marking stores below.
    EXPECT_TRUE(manager->isHasFreshNews());

    int marked = 0;
    auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(token,
        AppNotification::NewsWasMarkedAsReadNotificationName(), [&](const Platform::Notification&) { ++marked; });
    // The observer runs inside this call, as the count is checked with no turn of the run loop
    // between.
    manager->markNewsAsReaded();
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(manager->isHasFreshNews());
    EXPECT_EQ(NSUserDefaultsPromoManagerDefaults::lastReadedNewsVersion(), 0);

    offerNews(2, QStringLiteral("auto-show:later"));
    // A check within the period fetches nothing (a fetch is counted from
    // its start).
    manager->getNewsDowloader()->checkUpdate();
    EXPECT_EQ(manager->getNewsDowloader()->unfinishedFetchCount(), 0);
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(manager->isHasFreshNews());
    // Without the stored date the period no longer holds the check back, so the next checkUpdate()
    // fetches version 2, which is above the read 0 and makes the news fresh again.
    Platform::UserDefaults::standardUserDefaults().removeObjectForKey(
        QStringLiteral("PROMO_MANAGER:news-pro:last_update_date"));
    manager->getNewsDowloader()->checkUpdate();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return manager->getNewsDowloader()->getVersion() == 2; }, 30));
    EXPECT_TRUE(manager->isHasFreshNews());
    EXPECT_EQ(m_autoShown, 0);
}

TEST_F(PromoManagerNewsTest, ANewPageAskingForAllOpensTheNewsWindowByItself)
{
    offerNews(2, QStringLiteral("auto-show:all"));
    const auto manager = managerAfterDownload(2);
    EXPECT_EQ(m_autoShown, 1);
    EXPECT_TRUE(manager->isHasFreshNews());
    manager->markNewsAsReaded();
    EXPECT_EQ(NSUserDefaultsPromoManagerDefaults::lastReadedNewsVersion(), 2);
    EXPECT_FALSE(manager->isHasFreshNews());
}

TEST_F(PromoManagerNewsTest, AnyOtherAutoShowValueOpensNothing)
{
    // The data holds key:value pairs split by semicolons. Case matters in the value, so "All" is
    // not "all", while the second pair still takes effect and sets the interval to 7200 seconds.
    offerNews(2, QStringLiteral("auto-show:All;refresh-rate:7200"));
    const auto manager = managerAfterDownload(2);
    EXPECT_EQ(m_autoShown, 0);
    EXPECT_EQ(manager->getNewsDowloader()->secondsBetweenUpdate(), 7200);
}

TEST_F(PromoManagerNewsTest, TheManagerHoldsTheSwitchesAndNoAdvertisement)
{
    const auto manager = PromoManager::GetInstance();
    ASSERT_TRUE(manager->remoteSettings());
    EXPECT_EQ(manager->remoteSettings()->url(), m_server.urlForPath("/promo/mac-brisko/settings.dat"));
    // Made at start, the switches fetch nothing until asked, while the
    // tools page is checked at once.
    ASSERT_TRUE(m_server.waitForRequests(1, 30, "/promo/mac-brisko/toolsPro.xml"));
    // Counted after the tools page was asked for, so the zero is not just a look taken before the
    // manager began to fetch.
    EXPECT_EQ(m_server.requestCount("/promo/mac-brisko/settings.dat"), 0);
    EXPECT_EQ(m_server.requestCount("/promo/mac-brisko/toolsPro.xml"), 1);
    EXPECT_FALSE(manager->isNeedShowAdvertisement());
    EXPECT_FALSE(manager->isAllowShowAdvertisement());
    EXPECT_TRUE(PromoManager::userNotificationCenterShouldPresentNotification(true));
    EXPECT_FALSE(PromoManager::userNotificationCenterShouldPresentNotification(false));
}

} // namespace PromoManagerNewsTestFile
