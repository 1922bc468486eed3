/*
 * Pairs each catalogue entry of the about, support, e-mail, anonymous data and sharing texts with
 * the accessor that reads it and the string it should give. One row list, built on first use,
 * serves both the registration that runs before main and the test that goes through every row. The
 * other two tests leave the list aside and call the sharing accessors directly. One installs a
 * German table with reordered placeholders; the other uses a bundle with no tables and product
 * types beyond the two editions. Both have to make their bundle the main one before calling an
 * accessor, because the accessors take no bundle argument.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "CatalogueRowChecks.h"
#include "TextsTestUtil.h"
#include "Views/Texts/AboutLocalizable.h"
#include "Views/Texts/EmailLocalizable.h"
#include "Views/Texts/SendAnonymousDataWCLocalizable.h"
#include "Views/Texts/SharingLocalizable.h"
#include "Views/Texts/SupportDialogLocalizable.h"

namespace DialogAndSharingTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// Catalogue text of the EmailBody_Paid row, with its placeholders still in place. They are
// positional: number 1 takes the product name and number 2 the link, so a translation can swap
// them without a change to the caller.
constexpr const char* kPaidBody
    = "Body: \u201CHi,\n\n I thought you may be interested in a great Mac cleaning software tool. I\u2019m using %1$@ "
      "and it\u2019s amazing. Check it by the following link: %2$@\n\nCheers!";
// The same body with "Brisko" and the link filled in. It is written out in full instead of being
// formatted from kPaidBody, so the expected result does not depend on any formatting code. A
// change to the wording has to be made in both constants.
constexpr const char* kPaidBodyFilled
    = "Body: \u201CHi,\n\n I thought you may be interested in a great Mac cleaning software tool. I\u2019m using "
      "Brisko and it\u2019s amazing. Check it by the following link: https://oruvex.com/Mac-Brisko\n\nCheers!";
// Differs from kPaidBody by the "P.S." paragraph before "Cheers!". That paragraph is what tells a
// free body from a paid one in a failed comparison.
constexpr const char* kFreeBody
    = "Body: \u201CHi,\n\n I thought you may be interested in a great Mac cleaning software tool. I\u2019m using %1$@ "
      "and it\u2019s amazing. Check it by the following link: %2$@\n\nP.S. It\u2019s free!\n\nCheers!";
// Has to follow kFreeBody word for word, including the blank lines around the "P.S." paragraph,
// since the comparison is on the whole string.
constexpr const char* kFreeBodyFilled
    = "Body: \u201CHi,\n\n I thought you may be interested in a great Mac cleaning software tool. I\u2019m using "
      "Brisko and it\u2019s amazing. Check it by the following link: https://oruvex.com/Mac-Brisko\n\nP.S. It\u2019s "
      "free!\n\nCheers!";

// Rows of the texts of this area, in the order of the catalogues.
const std::vector<CatalogueRow>& dialogsRows()
{
    // Texts without placeholders use fixedTextRow, which takes the accessor's address and no
    // separate result. The others are braced rows of table, key, catalogue text, call and filled
    // result: "About %@" called with "Brisko" must give "About Brisko". The calls sit in lambdas,
    // so they run when a row is checked and not while the list is built, when no test has set up a
    // bundle or locale yet. The arguments are literals because the lambdas capture nothing. The
    // Signature row shows that line breaks inside and at the end of an argument are kept.
    static const std::vector<CatalogueRow> rows {
        fixedTextRow(AboutLocalizable::kTableName, "ProductTour", "Product Tour", &AboutLocalizable::productTour),
        fixedTextRow(AboutLocalizable::kTableName, "MoreApps", "More Apps", &AboutLocalizable::moreApps),
        fixedTextRow(AboutLocalizable::kTableName, "Credits", "Credits.", &AboutLocalizable::credits),
        { AboutLocalizable::kTableName, "About", "About %@", [] { return AboutLocalizable::aboutApp("Brisko"); },
            "About Brisko" },
        { AboutLocalizable::kTableName, "Version", "Version %@",
            [] { return AboutLocalizable::versionDescription("2.1 (417)"); }, "Version 2.1 (417)" },
        fixedTextRow(AboutLocalizable::kTableName, "Copyright", "Copyright \u00A9 2026 Oruvex. All rights reserved.",
            &AboutLocalizable::copyright),
        { SupportDialogLocalizable::kTableName, "Window_Title", "%@ Support",
            [] { return SupportDialogLocalizable::windowTitleWith("Brisko"); }, "Brisko Support" },
        fixedTextRow(SupportDialogLocalizable::kTableName, "Message",
            "Thank you! If you have any question or suggest any idea how our app could be improved, all our "
            "customers\u2019 community and Oruvex team would appreciate it.",
            &SupportDialogLocalizable::message),
        fixedTextRow(SupportDialogLocalizable::kTableName, "Checkbox_Title",
            "Attach profile report to help us resolve the issue ASAP", &SupportDialogLocalizable::checkboxTitle),
        fixedTextRow(SupportDialogLocalizable::kTableName, "Button_Send_Title", "Preview & Send",
            &SupportDialogLocalizable::sendButtonTitle),
        fixedTextRow(SupportDialogLocalizable::kTableName, "Button_Close_Title", "Close",
            &SupportDialogLocalizable::closeButtonTitle),
        fixedTextRow(EmailLocalizable::kTableName, "Subject_PremiumSupport", "Premium Support",
            &EmailLocalizable::subjectPremiumSupport),
        { EmailLocalizable::kTableName, "Signature", "Sent from:\n%@",
            [] { return EmailLocalizable::signatureForComputer("Brisko Pro 2.1\nOS X 10.15.7\n"); },
            "Sent from:\nBrisko Pro 2.1\nOS X 10.15.7\n" },
        fixedTextRow(SendAnonymousDataWCLocalizable::kTableName, "AcceptButton", "Agree",
            &SendAnonymousDataWCLocalizable::acceptButton),
        fixedTextRow(SendAnonymousDataWCLocalizable::kTableName, "DeclineButton", "No",
            &SendAnonymousDataWCLocalizable::declineButton),
        fixedTextRow(SendAnonymousDataWCLocalizable::kTableName, "WindowTitle", "User experience improvement",
            &SendAnonymousDataWCLocalizable::windowTitle),
        fixedTextRow(SendAnonymousDataWCLocalizable::kTableName, "MessageTitle",
            "Would you like to share diagnostic reports and non-sensitive usage information?",
            &SendAnonymousDataWCLocalizable::messageTitle),
        fixedTextRow(SendAnonymousDataWCLocalizable::kTableName, "MessageDescription",
            "No sensitive data is collected, and we don't receive any information that could tell us who you are.  "
            "<link>Learn More.</link>",
            &SendAnonymousDataWCLocalizable::messageDescription),
        { SharingLocalizable::kTableName, "BriskoPro_Twitter", "You should try %1$@ from %2$@. It\u2019s amazing! %3$@",
            [] {
                // True as the last argument selects the BriskoPro_Twitter key. The name ends in a
                // percent sign on purpose: it must come out as "Brisko 100%", which would fail if
                // the filled text were read as a format again.
                return SharingLocalizable::brisko_twitterShareMessageWith(
                    "Brisko 100%", "@oruvex", "oruvex.com/Mac-Brisko", true);
            },
            "You should try Brisko 100% from @oruvex. It\u2019s amazing! oruvex.com/Mac-Brisko" },
        { SharingLocalizable::kTableName, "Brisko_Twitter",
            "You should try %1$@ from %2$@. It\u2019s amazing and it\u2019s free! %3$@",
            [] {
                // The same accessor with false has to read Brisko_Twitter, whose text adds "and
                // it's free". The two rows together pin down both values of the flag.
                return SharingLocalizable::brisko_twitterShareMessageWith(
                    "Brisko", "@oruvex", "oruvex.com/Mac-Brisko", false);
            },
            "You should try Brisko from @oruvex. It\u2019s amazing and it\u2019s free! oruvex.com/Mac-Brisko" },
        { SharingLocalizable::kTableName, "Mondrake_Twitter",
            "You should try %1$@ from %2$@. It\u2019s an awesome Mac cleaning tool %3$@",
            [] {
                // This product has its own accessor and a single text, so there is no edition flag
                // to pass. The tag goes in with its "#" unchanged.
                return SharingLocalizable::mondrake_twitterShareMessageWithProductTag(
                    "#Mondrake", "@oruvex", "oruvex.com/Mac-Mondrake");
            },
            "You should try #Mondrake from @oruvex. It\u2019s an awesome Mac cleaning tool oruvex.com/Mac-Mondrake" },
        { SharingLocalizable::kTableName, "BriskoPro_Facebook",
            "%1$@. What an amazing tool to clean up a Mac from unneeded apps, service files and extensions. You should "
            "try it!",
            [] {
                // The argument itself looks like a placeholder. It must survive as "Brisko %2$@"
                // in the result; a second formatting pass would try to replace it with an argument
                // that does not exist.
                return SharingLocalizable::facebookShareMessageWithProductTag(
                    PromoManagerProductTypeFullEdition, "Brisko %2$@");
            },
            "Brisko %2$@. What an amazing tool to clean up a Mac from unneeded apps, service files and extensions. You "
            "should try it!" },
        { SharingLocalizable::kTableName, "Brisko_Facebook",
            "%1$@. What an amazing tool to clean up a Mac from unneeded apps, service files and extensions. You should "
            "try it - it\u2019s free!",
            [] {
                // The free edition shares the accessor with the row above, and the product type
                // alone moves it to the Brisko_Facebook key and the "it's free!" ending.
                return SharingLocalizable::facebookShareMessageWithProductTag(
                    PromoManagerProductTypeFreeEdition, "Brisko");
            },
            "Brisko. What an amazing tool to clean up a Mac from unneeded apps, service files and extensions. You "
            "should try it - it\u2019s free!" },
        { SharingLocalizable::kTableName, "Mondrake_Facebook",
            "%1$@! What an amazing utility to clean up a Mac from unneeded apps, service files and extensions. You "
            "should try it!",
            [] {
                // The older product has a Facebook text of its own, with "!" after the name and
                // "utility" in place of "tool", so it must not fall through to the full edition
                // here.
                return SharingLocalizable::facebookShareMessageWithProductTag(
                    PromoManagerProductTypeOlderProduct, "Mondrake");
            },
            "Mondrake! What an amazing utility to clean up a Mac from unneeded apps, service files and extensions. You "
            "should try it!" },
        { SharingLocalizable::kTableName, "BriskoPro_EmailSubject", "I\u2019ve found a great tool for Mac - %1$@",
            [] { return SharingLocalizable::emailSubjectFor(PromoManagerProductTypeFullEdition, "Brisko"); },
            "I\u2019ve found a great tool for Mac - Brisko" },
        { SharingLocalizable::kTableName, "Brisko_EmailSubject", "I\u2019ve found a great free tool for Mac - %1$@",
            [] { return SharingLocalizable::emailSubjectFor(PromoManagerProductTypeFreeEdition, "Brisko"); },
            "I\u2019ve found a great free tool for Mac - Brisko" },
        { SharingLocalizable::kTableName, "Mondrake_EmailSubject", "I\u2019ve found a great tool for Mac - %1$@",
            [] { return SharingLocalizable::emailSubjectFor(PromoManagerProductTypeOlderProduct, "Mondrake"); },
            "I\u2019ve found a great tool for Mac - Mondrake" },
        { SharingLocalizable::kTableName, "EmailBody_Paid", kPaidBody,
            [] {
                // The full edition maps to the key ending in Paid. The name fills placeholder 1
                // and the link placeholder 2, in the order in which they are passed after the
                // type.
                return SharingLocalizable::emailBodyFor(
                    PromoManagerProductTypeFullEdition, "Brisko", "https://oruvex.com/Mac-Brisko");
            },
            kPaidBodyFilled },
        { SharingLocalizable::kTableName, "EmailBody_Free", kFreeBody,
            [] {
                // Same name and link as in the paid row, so the product type is the one input that
                // can account for the different body.
                return SharingLocalizable::emailBodyFor(
                    PromoManagerProductTypeFreeEdition, "Brisko", "https://oruvex.com/Mac-Brisko");
            },
            kFreeBodyFilled },
    };
    // The list is a function-local static, so the reference stays valid after the call and every
    // caller sees the same rows.
    return rows;
}

// Registration happens as a side effect of initialising this constant, before main runs. The rows
// come from a function and not from a namespace-scope vector, so they are sure to be built by the
// time they are passed on. Nothing reads the constant afterwards, hence maybe_unused.
[[maybe_unused]] const int registeredRows = registerCatalogueRows(dialogsRows());

TEST(DialogAndSharingTextsTest, EveryTextReadsItsOwnKey)
{
    // Takes the list that was also registered, so a new row needs no further change here to be
    // covered.
    expectEveryRowReadsItsOwnKey(dialogsRows());
}

// A translation may reorder the placeholders; the arguments keep the order
// of the accessor, and are never read as formats themselves.
TEST(DialogAndSharingTextsTest, SharingTranslationMayReorderTheArguments)
{
    // The default locale is process-wide and has to be German before the accessors run. It names a
    // country while the table below is added as plain "de", so the expected texts also need de_DE
    // to resolve to the "de" table.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle bundle;
    // The test stops here if the table cannot be added, as the comparisons below would then fail
    // for an unrelated reason. The dash is spelled as its three UTF-8 bytes. A hex escape runs on
    // as long as hex digits follow, so the space after the last byte is also what ends it.
    ASSERT_TRUE(bundle.addTable("de", SharingLocalizable::kTableName,
        "\"BriskoPro_Twitter\" = \"%3$@ \xE2\x80\x93 %2$@ empfiehlt %1$@\";\n"
        "\"EmailBody_Paid\" = \"%2$@ (%1$@)\";\n"));
    bundle.makeMain();
    // The German text asks for arguments 3, 2 and 1, so the link comes first and the name last
    // although the call passes the name first. The name "Brisko %d%%" must stay as it is: read as
    // a format, "%d" would want a number and "%%" would shrink to "%".
    EXPECT_EQ(
        SharingLocalizable::brisko_twitterShareMessageWith("Brisko %d%%", "@oruvex", "oruvex.com/Mac-Brisko", true),
        QString::fromUtf8("oruvex.com/Mac-Brisko \xE2\x80\x93 @oruvex empfiehlt Brisko %d%%"));
    // With only two placeholders the swap is plain to see: "%2$@ (%1$@)" gives the link, then the
    // name in brackets.
    EXPECT_EQ(
        SharingLocalizable::emailBodyFor(PromoManagerProductTypeFullEdition, "Brisko", "https://oruvex.com/Mac-Brisko"),
        "https://oruvex.com/Mac-Brisko (Brisko)");
}

// The older product is paid too: its mail has the full edition's body.
// A type outside the editions gets the full edition's texts.
TEST(DialogAndSharingTextsTest, SharingTextsOfTheOtherProductTypes)
{
    // No table is added, so no translation can take part. Each check below compares two accessor
    // results with each other, which keeps this test free of the wording itself.
    TestBundle empty;
    empty.makeMain();
    // Reference value for the next two body checks. They have to pass the same "N" and "L", or the
    // strings would differ for a reason other than the product type.
    const QString fullBody = SharingLocalizable::emailBodyFor(PromoManagerProductTypeFullEdition, "N", "L");
    // Sharing with the full edition holds for the body alone: the rows above give the older
    // product its own subject and Facebook keys.
    EXPECT_EQ(SharingLocalizable::emailBodyFor(PromoManagerProductTypeOlderProduct, "N", "L"), fullBody);
    // C++ does not convert an integer to an enumeration implicitly, so the value needs the
    // explicit cast.
    const auto unknown = PromoManagerProductType(7);
    EXPECT_EQ(SharingLocalizable::emailBodyFor(unknown, "N", "L"), fullBody);
    // Falling back to the free edition would show up here, because its subject says "a great free
    // tool".
    EXPECT_EQ(SharingLocalizable::emailSubjectFor(unknown, "N"),
        SharingLocalizable::emailSubjectFor(PromoManagerProductTypeFullEdition, "N"));
    // The three Facebook texts all differ, so equality with the full edition's rules out both the
    // free edition's and the older product's.
    EXPECT_EQ(SharingLocalizable::facebookShareMessageWithProductTag(unknown, "N"),
        SharingLocalizable::facebookShareMessageWithProductTag(PromoManagerProductTypeFullEdition, "N"));
}

} // namespace

} // namespace DialogAndSharingTextsTestFile
