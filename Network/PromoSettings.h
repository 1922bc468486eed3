#pragma once

#include <QString>
#include <QUrl>

// Addresses on the maker's web site that the promotion manager hands out.
// The promotion manager sets them when it is first created, which start-up
// does before the knowledge base exists.
class PromoSettings {
public:
    // Where the update descriptor of the knowledge base lies.
    static inline const QString kAppsDataXMLWebURL = QStringLiteral("https://oruvex.com/promo/mac-brisko/authv.xml");

    // The descriptor's URL; empty before it was set.
    static QUrl getAppsDataXMLWebURL();
    // Sets it; an empty URL forgets it again.
    static void setAppsDataXMLWebURL(const QUrl& url);
};
