#pragma once

#include "Network/PromoManagerProductType.h"

#include <QString>

enum SharingMessagesType : int {
    SharingMessagesTypeTwitter = 0,
    SharingMessagesTypeFacebook = 1,
    SharingMessagesTypeEmailSubject = 2,
    SharingMessagesTypeEmailBody = 3,
};

// The texts with which the user recommends the product: a Twitter post, a
// Facebook post and the subject and body of an e-mail, for each edition,
// with the product's page on the maker's web site.
class SharingMessages {
public:
    static inline const QString kCompanyMention = QStringLiteral("@oruvex");
    static inline const QString kOlderProductTag = QStringLiteral("#Mondrake");

    static QString messageWithMessageType(SharingMessagesType type, PromoManagerProductType productType);
    // "https://", the host and the edition's page ("/Mac-Brisko"; the older
    // product's "/Mac-Mondrake").
    static QString facebookLinkForProductType(PromoManagerProductType productType);
    // The same without the scheme, as the Twitter post shows it.
    static QString linkWithoutSchemeForProductType(PromoManagerProductType productType);
};
