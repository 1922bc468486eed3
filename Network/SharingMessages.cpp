/*
 * Picks the recommendation text for a message type and an edition and fills in the product's name
 * and page. The wording comes from SharingLocalizable; the link is put together here from the
 * current host and the edition's path, so it follows the host setting.
 */
#include "Network/SharingMessages.h"

#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Views/Texts/SharingLocalizable.h"

namespace {

QString productPath(PromoManagerProductType productType)
{
    // The free and the full edition share one page.
    return productType == PromoManagerProductTypeOlderProduct ? QStringLiteral("/Mac-Mondrake")
                                                              : QStringLiteral("/Mac-Brisko");
}

QString productName()
{
    const QString name = PromoManager::getAppName();
    // Only a null name is replaced; an empty one would be used as it is.
    return name.isNull() ? QStringLiteral("Brisko") : name;
}

QString twitterPost(PromoManagerProductType productType)
{
    const QString link = SharingMessages::linkWithoutSchemeForProductType(productType);
    if (productType == PromoManagerProductTypeOlderProduct)
        return SharingLocalizable::mondrake_twitterShareMessageWithProductTag(
            SharingMessages::kOlderProductTag, SharingMessages::kCompanyMention, link);
    // The older product has already returned, so the last argument is true for the full edition
    // and false for the free one.
    return SharingLocalizable::brisko_twitterShareMessageWith(
        productName(), SharingMessages::kCompanyMention, link, productType != PromoManagerProductTypeFreeEdition);
}

} // namespace

QString SharingMessages::messageWithMessageType(SharingMessagesType type, PromoManagerProductType productType)
{
    switch (type) {
    case SharingMessagesTypeTwitter:
        return twitterPost(productType);
    case SharingMessagesTypeFacebook:
        return SharingLocalizable::facebookShareMessageWithProductTag(productType, productName());
    case SharingMessagesTypeEmailSubject:
        return SharingLocalizable::emailSubjectFor(productType, productName());
    case SharingMessagesTypeEmailBody:
        return SharingLocalizable::emailBodyFor(productType, productName(), facebookLinkForProductType(productType));
    }
    // Reached only by a number outside the enum, which gives a null text.
    return QString();
}

QString SharingMessages::facebookLinkForProductType(PromoManagerProductType productType)
{
    return QStringLiteral("https://") + linkWithoutSchemeForProductType(productType);
}

QString SharingMessages::linkWithoutSchemeForProductType(PromoManagerProductType productType)
{
    return PromoSettings::hostWithoutScheme() + productPath(productType);
}
