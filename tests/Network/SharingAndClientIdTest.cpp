/*
 * Checks the sharing texts and links of three product types against fixed strings, and how the
 * analytics client identifier is made and kept. Both subjects take a setting from the standard
 * user defaults: the host that the links start with, and the stored identifier. Cases write these
 * straight into the defaults before calling the code, so the expected oruvex.com links hold only
 * while no other host is set.
 */
#include "Network/PromoSettings.h"
#include "Network/SharingMessages.h"
#include "Network/TQGoogleAnalytics.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QUuid>

namespace SharingAndClientIdTestFile {

namespace {

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

} // namespace

TEST(SharingMessages, TheFullEditionsTextsCarryTheProductPageOfTheHost)
{
    using Type = SharingMessagesType;
    const PromoManagerProductType full = PromoManagerProductTypeFullEdition;
    EXPECT_EQ(SharingMessages::messageWithMessageType(Type::SharingMessagesTypeTwitter, full),
        "You should try Brisko from @oruvex. It\u2019s amazing! oruvex.com/Mac-Brisko");
    EXPECT_EQ(SharingMessages::messageWithMessageType(Type::SharingMessagesTypeEmailSubject, full),
        "I\u2019ve found a great tool for Mac - Brisko");
    const QString body = SharingMessages::messageWithMessageType(Type::SharingMessagesTypeEmailBody, full);
    EXPECT_TRUE(body.contains("I\u2019m using Brisko and it\u2019s amazing. Check it by the following link: "
                              "https://oruvex.com/Mac-Brisko\n"))
        << body.toStdString();
    EXPECT_EQ(SharingMessages::facebookLinkForProductType(full), "https://oruvex.com/Mac-Brisko");
    EXPECT_TRUE(
        SharingMessages::messageWithMessageType(Type::SharingMessagesTypeFacebook, full).startsWith("Brisko. "));

    // The free edition and the older product through the same catalogue.
    EXPECT_EQ(
        SharingMessages::messageWithMessageType(Type::SharingMessagesTypeTwitter, PromoManagerProductTypeFreeEdition),
        "You should try Brisko from @oruvex. It\u2019s amazing and it\u2019s free! oruvex.com/Mac-Brisko");
    EXPECT_EQ(
        SharingMessages::messageWithMessageType(Type::SharingMessagesTypeTwitter, PromoManagerProductTypeOlderProduct),
        "You should try #Mondrake from @oruvex. It\u2019s an awesome Mac cleaning tool oruvex.com/Mac-Mondrake");
    EXPECT_EQ(SharingMessages::facebookLinkForProductType(PromoManagerProductTypeOlderProduct),
        "https://oruvex.com/Mac-Mondrake");
}

TEST(SharingMessages, TheLinksFollowTheHostSetting)
{
    defaults().setObject(PromoSettings::kHostKey, QStringLiteral("https://127.0.0.1:4433"));
    EXPECT_EQ(SharingMessages::facebookLinkForProductType(PromoManagerProductTypeFullEdition),
        "https://127.0.0.1:4433/Mac-Brisko");
    EXPECT_TRUE(SharingMessages::messageWithMessageType(SharingMessagesTypeTwitter, PromoManagerProductTypeFullEdition)
                    .endsWith(" 127.0.0.1:4433/Mac-Brisko"));
}

TEST(TQGoogleAnalytics, TheClientIdentifierIsMadeOnceAndKept)
{
    // A stored 42 is no identifier, so the call must replace it instead of returning it as text.
    defaults().setObject(TQGoogleAnalytics::kUserIdKey, 42);
    const QString made = TQGoogleAnalytics::loadOrCreateClientID();
    // A UUID without braces has 32 hexadecimal digits and 4 hyphens, which makes 36; with braces
    // it would be 38.
    EXPECT_EQ(made.size(), 36);
    EXPECT_FALSE(QUuid::fromString(made).isNull());
    EXPECT_EQ(defaults().objectForKey(TQGoogleAnalytics::kUserIdKey).toString(), made);
    EXPECT_EQ(TQGoogleAnalytics::loadOrCreateClientID(), made);

    // The shared instance keeps what it read, whatever happens to the setting.
    const QString shared = TQGoogleAnalytics::shared().clientID();
    EXPECT_EQ(shared, made);
    // The removal has to follow the first use of shared(), which needs the stored value to agree
    // with made. The direct call then finds nothing and makes a different UUID.
    defaults().removeObjectForKey(TQGoogleAnalytics::kUserIdKey);
    EXPECT_EQ(TQGoogleAnalytics::shared().clientID(), made);
    EXPECT_NE(TQGoogleAnalytics::loadOrCreateClientID(), made);
}

} // namespace SharingAndClientIdTestFile
