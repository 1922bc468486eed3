/*
 * Checks the texts and addresses the shared manager makes: product names and versions, the site's
 * addresses with their campaign marks, and the links for web search and support mail. The fixture
 * puts a RecordingOpener in place of the shared opener, so a link that would otherwise be opened
 * lands in a list the cases read. The product name and version come back inside the links, so a
 * change to them shows up in several cases.
 */
#include <gtest/gtest.h>

#include "RecordingOpener.h"
#include "Network/NSURLUTMmarks.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Platform/Workspace/URLOpener.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace PromoManagerTestFile {

namespace {

class PromoManagerTest : public testing::Test {
protected:
    // The shared opener outlives the case, so TearDown takes it out again; the member keeps it in
    // reach for reading what was recorded.
    void SetUp() override { Platform::URLOpener::setShared(opener); }
    void TearDown() override { Platform::URLOpener::setShared(nullptr); }
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

} // namespace

// The built bundle: "Brisko", short version 1.0.0, build 100.
TEST_F(PromoManagerTest, NamesAndVersionsOfTheProduct)
{
    EXPECT_EQ(PromoManager::getAppName(), "Brisko");
    EXPECT_EQ(PromoManager::getAppNameWithProSuffix(), "Brisko Pro");
    EXPECT_EQ(PromoManager::getAppShortName(), "Brisko");
    EXPECT_EQ(PromoManager::getAppVersion(), "1.0.0");
    EXPECT_EQ(PromoManager::getAppBuildVersion(), "100");
    EXPECT_EQ(PromoManager::getAppReleaseVersionWithBuildNumber(), "1.0.0 (100) Pro");
    EXPECT_EQ(PromoManager::getAppReleaseVersionWithBuildNumberWithMarks(true), "v1.0.0 (100) Pro");
    EXPECT_EQ(PromoManager::productType(), PromoManagerProductTypeFullEdition);
    const auto manager = PromoManager::GetInstance();
    EXPECT_EQ(manager->buildAppVersionWith1Number(), "1");
    // Of the three numbers in 1.0.0, a count of 2 keeps 1.0, a count of 7 gives all three without
    // padding, and 0 gives a text that is empty but not null.
    EXPECT_EQ(manager->buildAppVersionWithNumbersCount(2), "1.0");
    EXPECT_EQ(manager->buildAppVersionWithNumbersCount(7), "1.0.0");
    EXPECT_TRUE(manager->buildAppVersionWithNumbersCount(0).isEmpty());
    EXPECT_FALSE(manager->buildAppVersionWithNumbersCount(0).isNull());
}

TEST_F(PromoManagerTest, TheFirstInstanceLoadsTheAddressesOfTheSite)
{
    // The maker's own site, as the program has it without a setting (tests
    // point a missing one at nothing).
    PromoSettings::setMissingHostMeansNothingForTesting(false);
    // Called for its effect alone: making the instance loads the addresses, so the rule for a
    // missing host has to be set before it.
    PromoManager::GetInstance();
    EXPECT_EQ(PromoSettings::getNewsXMLWebURL().toString(), "https://oruvex.com/promo/mac-brisko/news2Pro.xml");
    EXPECT_EQ(PromoSettings::getToolvaneXMLWebURL().toString(), "https://oruvex.com/promo/mac-brisko/toolsPro.xml");
    EXPECT_EQ(PromoSettings::getAppsDataXMLWebURL().toString(), "https://oruvex.com/promo/mac-brisko/authv.xml");
    EXPECT_EQ(PromoSettings::remoteSettingsURL().toString(), "https://oruvex.com/promo/mac-brisko/settings.dat");
    EXPECT_EQ(PromoSettings::autoSelectionByDmgConfigUrl().toString(),
        "https://oruvex.com/promo/mac-brisko/displayinfo.config");
    // Compared fully encoded, since a plain toString() would show the spaces of the marks as
    // spaces and not as %20.
    EXPECT_EQ(PromoSettings::getSendAnonymousDataTermsURL().toString(QUrl::FullyEncoded),
        "https://oruvex.com/mac-brisko/privacy_policy?utm_source=Brisko%20Pro&utm_medium=from%20app");
}

TEST_F(PromoManagerTest, CampaignMarksAreAppendedAsTheyAre)
{
    EXPECT_EQ(NSURLUTMmarks::URLWithUTMmarksFromString(QStringLiteral("https://oruvex.com/tour/"))
                  .toString(QUrl::FullyEncoded),
        "https://oruvex.com/tour/?utm_source=Brisko%20Pro&utm_medium=from%20app");
    EXPECT_FALSE(NSURLUTMmarks::URLWithUTMmarksFromString(QStringLiteral("not an address")).isValid());
}

TEST_F(PromoManagerTest, TheWebSearchEncodesTheWholeText)
{
    const auto manager = PromoManager::GetInstance();
    // A null text opens nothing and answers an invalid address.
    EXPECT_FALSE(manager->openGoogleWithSearchRequest(QString()).isValid());
    EXPECT_TRUE(opener->opened.isEmpty());
    const QUrl url = manager->openGoogleWithSearchRequest(QStringLiteral("a & b"));
    ASSERT_EQ(opener->opened.size(), 1);
    // A bare & would end the search text after "a " and begin another parameter; as %26 it stays
    // part of the text.
    EXPECT_EQ(opener->opened.first().toString(QUrl::FullyEncoded), "https://www.google.com/search?q=a%20%26%20b");
    // Nothing in a name ends the query or adds a parameter.
    manager->openGoogleWithSearchRequest(QStringLiteral("C# 100%+?x=1"));
    ASSERT_EQ(opener->opened.size(), 2);
    EXPECT_EQ(
        opener->opened.last().toString(QUrl::FullyEncoded), "https://www.google.com/search?q=C%23%20100%25%2B%3Fx%3D1");
    // An unencoded # would cut the address there: the search text would be just "C" and the rest
    // would become the fragment.
    EXPECT_TRUE(opener->opened.last().fragment().isEmpty());
}

TEST_F(PromoManagerTest, TheSupportMessageCarriesTheSignatureAndOnRequestTheReport)
{
    const auto manager = PromoManager::GetInstance();
    const QUrl plain = manager->createEmailOfType(QStringLiteral("Question"), QStringLiteral("Hello"), false);
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(plain.scheme(), "mailto");
    // A mailto address has no host, so the recipient is its path.
    EXPECT_EQ(plain.path(), PromoManager::kSupportAddress);
    const QUrlQuery query(plain);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), "Brisko Pro Question");
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(QStringLiteral("Hello\n\n"))) << body.toStdString();
    // The signature joins the name with its suffix to the version with marks, the same texts the
    // names case checks.
    EXPECT_TRUE(body.contains(QStringLiteral("Brisko Pro v1.0.0 (100) Pro"))) << body.toStdString();
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("attachment")));

    const QUrl withReport = manager->createEmailOfType(QString(), QString(), true);
    const QUrlQuery reportQuery(withReport);
    // With an empty type the subject is the bare name, with no space left at its end.
    EXPECT_EQ(reportQuery.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), "Brisko Pro");
    const QUrl report(reportQuery.queryItemValue(QStringLiteral("attachment"), QUrl::FullyDecoded));
    // The attachment is a file address, and the report is already on disk when the call returns.
    EXPECT_EQ(QFileInfo(report.toLocalFile()).fileName(), "report.txt");
    EXPECT_TRUE(QFileInfo(report.toLocalFile()).isFile());
}

} // namespace PromoManagerTestFile
