/*
 * Picks a recommendation text for the product's edition and fills in names and links. The texts
 * are compile-time constants, each a key with its English wording; most are grouped in tables by
 * edition, from which forType chooses one. The public methods then pass the chosen text with its
 * arguments to formatted, which asks the catalogue for the result.
 */
#include "Views/Texts/SharingLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

// A catalogue key with its English text. Both pointers refer to string literals, so a copy is
// cheap and nothing has to be freed.
struct Text {
    const char* key;
    const char* english;
};

// The texts of one kind, by edition.
struct EditionTexts {
    // The tables below are filled by position: older product, free edition, full edition.
    // Reordering these fields would still compile but would swap the texts.
    Text olderProduct;
    Text freeEdition;
    Text fullEdition;

    // Returns a reference into the table itself. That is sound for the constants below, which live
    // as long as the program; called on a temporary table, it would be left dangling.
    const Text& forType(PromoManagerProductType productType) const
    {
        switch (productType) {
        case PromoManagerProductTypeOlderProduct:
            return olderProduct;
        case PromoManagerProductTypeFreeEdition:
            return freeEdition;
        case PromoManagerProductTypeFullEdition:
            // Breaks so that the full edition and a value without a case share the return below.
            break;
        }
        return fullEdition;
    }
};

// The three Twitter texts stand outside an EditionTexts table because their callers choose by a
// flag or use a fixed one. In each, 1 is the product, 2 the company mention and 3 the link.
constexpr Text kFullEditionTwitter { "BriskoPro_Twitter", "You should try %1$@ from %2$@. It\u2019s amazing! %3$@" };
constexpr Text kFreeEditionTwitter { "Brisko_Twitter",
    "You should try %1$@ from %2$@. It\u2019s amazing and it\u2019s free! %3$@" };
constexpr Text kOlderProductTwitter { "Mondrake_Twitter",
    "You should try %1$@ from %2$@. It\u2019s an awesome Mac cleaning tool %3$@" };

constexpr EditionTexts kFacebook {
    { "Mondrake_Facebook",
        "%1$@! What an amazing utility to clean up a Mac from unneeded apps, service files and extensions. You "
        "should try it!" },
    { "Brisko_Facebook",
        "%1$@. What an amazing tool to clean up a Mac from unneeded apps, service files and extensions. You should "
        "try it - it\u2019s free!" },
    { "BriskoPro_Facebook",
        "%1$@. What an amazing tool to clean up a Mac from unneeded apps, service files and extensions. You should "
        "try it!" },
};

constexpr EditionTexts kEmailSubject {
    { "Mondrake_EmailSubject", "I\u2019ve found a great tool for Mac - %1$@" },
    { "Brisko_EmailSubject", "I\u2019ve found a great free tool for Mac - %1$@" },
    { "BriskoPro_EmailSubject", "I\u2019ve found a great tool for Mac - %1$@" },
};

// A constant of its own because two editions use it: both entries carry the same key, so one
// translation serves them.
constexpr Text kPaidEmailBody { "EmailBody_Paid",
    "Body: \u201CHi,\n\n I thought you may be interested in a great Mac cleaning software tool. I\u2019m using %1$@ "
    "and it\u2019s amazing. Check it by the following link: %2$@\n\nCheers!" };
// The older product is paid as well.
constexpr EditionTexts kEmailBody {
    kPaidEmailBody,
    { "EmailBody_Free",
        "Body: \u201CHi,\n\n I thought you may be interested in a great Mac cleaning software tool. I\u2019m using "
        "%1$@ and it\u2019s amazing. Check it by the following link: %2$@\n\nP.S. It\u2019s free!\n\nCheers!" },
    kPaidEmailBody,
};

// Takes the key and the English text from one Text, so the two cannot be mixed up between
// editions.
QString formatted(const Text& text, const QVariantList& arguments)
{
    return CatalogueText::plainFormat(
        SharingLocalizable::kTableName, QString::fromLatin1(text.key), QString::fromUtf8(text.english), arguments);
}

} // namespace

QString SharingLocalizable::brisko_twitterShareMessageWith(
    const QString& appName, const QString& companyMention, const QString& link, bool isProApp)
{
    return formatted(isProApp ? kFullEditionTwitter : kFreeEditionTwitter, { appName, companyMention, link });
}

QString SharingLocalizable::mondrake_twitterShareMessageWithProductTag(
    const QString& productTag, const QString& companyMention, const QString& link)
{
    return formatted(kOlderProductTwitter, { productTag, companyMention, link });
}

QString SharingLocalizable::facebookShareMessageWithProductTag(
    PromoManagerProductType productType, const QString& appName)
{
    return formatted(kFacebook.forType(productType), { appName });
}

QString SharingLocalizable::emailSubjectFor(PromoManagerProductType productType, const QString& appName)
{
    return formatted(kEmailSubject.forType(productType), { appName });
}

QString SharingLocalizable::emailBodyFor(
    PromoManagerProductType productType, const QString& appName, const QString& link)
{
    // The link is argument 2 here but 3 in the Twitter posts; each list follows the numbering of
    // its own texts, in translations too.
    return formatted(kEmailBody.forType(productType), { appName, link });
}
