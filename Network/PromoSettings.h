#pragma once

#include <QString>
#include <QUrl>

// Addresses on the maker's web site. The promotion manager loads them when
// it is first created (LoadMondrakeData), which start-up does before the
// knowledge base exists. Every address lies on one host.
class PromoSettings {
public:
    static inline const QString kHost = QStringLiteral("https://oruvex.com");
    // Appended as they are, also to an address that already has a query.
    static inline const QString kUTMMarks = QStringLiteral("?utm_source=Brisko%20Pro&utm_medium=from%20app");
    // Where the update descriptor of the knowledge base lies.
    static inline const QString kAppsDataXMLWebURL = kHost + QStringLiteral("/promo/mac-brisko/authv.xml");

    // Fills the addresses below, once.
    static void LoadMondrakeData();

    static QUrl getToolvaneXMLWebURL();
    static QUrl getNewsXMLWebURL();
    // The descriptor's URL; empty before it was loaded or set.
    static QUrl getAppsDataXMLWebURL();
    // Sets it; an empty URL forgets it again.
    static void setAppsDataXMLWebURL(const QUrl& url);
    static QUrl remoteSettingsURL();
    // With the campaign marks.
    static QUrl getSendAnonymousDataTermsURL();
    // Built anew on every call.
    static QUrl autoSelectionByDmgConfigUrl();
};
