#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace PromoSettingsHostTestFile {

namespace {

void setHost(const QVariant& value)
{
    Platform::UserDefaults::standardUserDefaults().setObject(PromoSettings::kHostKey, value);
}

} // namespace

// The host setting names the maker's site only as an https origin; any
// other value leaves the maker's own.
TEST(PromoSettingsHost, OnlyAnHttpsOriginReplacesTheMakersSite)
{
    struct Case {
        QVariant setting;
        const char* host;
    };
    const Case cases[] = {
        { QVariant(), "https://oruvex.com" },
        { QStringLiteral("https://127.0.0.1:4433"), "https://127.0.0.1:4433" },
        { QStringLiteral("https://example.org/"), "https://example.org" },
        { QStringLiteral("http://127.0.0.1:4433"), "https://oruvex.com" },
        { QStringLiteral("https://example.org/promo"), "https://oruvex.com" },
        { QStringLiteral("https://example.org?x=1"), "https://oruvex.com" },
        { QStringLiteral("https://user@example.org"), "https://oruvex.com" },
        { QStringLiteral("example.org"), "https://oruvex.com" },
        { QStringLiteral(""), "https://oruvex.com" },
        { 443, "https://oruvex.com" },
    };
    for (const Case& c : cases) {
        setHost(c.setting);
        EXPECT_EQ(PromoSettings::host(), c.host) << c.setting.toString().toStdString();
    }
    setHost(QStringLiteral("https://127.0.0.1:4433"));
    EXPECT_EQ(PromoSettings::hostWithoutScheme(), "127.0.0.1:4433");
}

TEST(PromoSettingsHost, TheAddressesAreBuiltOnTheHostOfTheSetting)
{
    setHost(QStringLiteral("https://127.0.0.1:4433"));
    PromoManager::GetInstance();
    EXPECT_EQ(PromoSettings::getNewsXMLWebURL().toString(), "https://127.0.0.1:4433/promo/mac-brisko/news2Pro.xml");
    EXPECT_EQ(PromoSettings::getAppsDataXMLWebURL().toString(), "https://127.0.0.1:4433/promo/mac-brisko/authv.xml");
    EXPECT_EQ(PromoSettings::remoteSettingsURL().toString(), "https://127.0.0.1:4433/promo/mac-brisko/settings.dat");
    EXPECT_EQ(PromoSettings::getSendAnonymousDataTermsURL().toString(QUrl::FullyEncoded),
        "https://127.0.0.1:4433/mac-brisko/privacy_policy?utm_source=Brisko%20Pro&utm_medium=from%20app");
}

// Pointed at nothing (the empty text), the program reads nothing from the
// site: the addresses to read are empty, the knowledge base's check asks no
// one, and the pages a user opens still name the maker's own.
TEST(PromoSettingsHost, TheEmptyTextPointsTheHostAtNothing)
{
    setHost(QStringLiteral(""));
    EXPECT_TRUE(PromoSettings::isHostSetToNothing());
    PromoManager::GetInstance();
    EXPECT_TRUE(PromoSettings::getNewsXMLWebURL().isEmpty());
    EXPECT_TRUE(PromoSettings::getToolvaneXMLWebURL().isEmpty());
    EXPECT_TRUE(PromoSettings::getAppsDataXMLWebURL().isEmpty());
    EXPECT_TRUE(PromoSettings::remoteSettingsURL().isEmpty());
    EXPECT_TRUE(PromoSettings::autoSelectionByDmgConfigUrl().isEmpty());
    EXPECT_EQ(PromoSettings::getSendAnonymousDataTermsURL().host(), "oruvex.com");
    EXPECT_EQ(PromoSettings::host(), "https://oruvex.com");
    // Without that setting the program reads from the maker's own site (the
    // tests' processes take a missing setting for nothing too); a host of
    // the setting always counts.
    for (const bool testsProcess : { false, true }) {
        PromoSettings::setMissingHostMeansNothingForTesting(testsProcess);
        for (const QVariant& other : { QVariant(), QVariant(QStringLiteral("http://x")), QVariant(0) }) {
            setHost(other);
            EXPECT_EQ(PromoSettings::isHostSetToNothing(), testsProcess) << other.toString().toStdString();
        }
        setHost(QStringLiteral("https://127.0.0.1:4433"));
        EXPECT_FALSE(PromoSettings::isHostSetToNothing());
        setHost(QStringLiteral(""));
        EXPECT_TRUE(PromoSettings::isHostSetToNothing());
    }
}

} // namespace PromoSettingsHostTestFile
