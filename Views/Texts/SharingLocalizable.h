#pragma once

#include "Network/PromoManagerProductType.h"

#include <QString>

// Texts with which the user recommends the product: a Twitter post, a
// Facebook post and an e-mail. The product type (or a flag derived from it)
// chooses the key; a type outside the known editions gets the full
// edition's texts. Formatted plainly, without a locale, with positional
// placeholders so that a translation may reorder the arguments.
class SharingLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("SharingLocalizable");

    // Post of the full edition (isProApp) or of the free edition.
    static QString brisko_twitterShareMessageWith(
        const QString& appName, const QString& companyMention, const QString& link, bool isProApp);
    // Post of the older product.
    static QString mondrake_twitterShareMessageWithProductTag(
        const QString& productTag, const QString& companyMention, const QString& link);
    // Only the name is inserted; the post is shared with the product's link.
    static QString facebookShareMessageWithProductTag(PromoManagerProductType productType, const QString& appName);
    static QString emailSubjectFor(PromoManagerProductType productType, const QString& appName);
    static QString emailBodyFor(PromoManagerProductType productType, const QString& appName, const QString& link);
};
