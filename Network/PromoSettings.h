#pragma once

#include <QString>
#include <QUrl>

// Addresses on the maker's web site. The promotion manager loads them when
// it is first created (LoadMondrakeData), which start-up does before the
// knowledge base exists. Every address lies on one host, the setting
// "Network:Host" (an https origin such as "https://oruvex.com"; anything
// else stands for the maker's own). The empty text points the host at
// nothing, as the demo's and the tests' Macs do: nothing is read from the
// site (the addresses to read stay empty), while the pages the user may
// open still name the maker's own.
class PromoSettings {
public:
    // The maker's web site, when the setting names no other.
    static inline const QString kHost = QStringLiteral("https://oruvex.com");
    static inline const QString kHostKey = QStringLiteral("Network:Host");
    // Appended as they are, also to an address that already has a query.
    static inline const QString kUTMMarks = QStringLiteral("?utm_source=Brisko%20Pro&utm_medium=from%20app");

    // The origin of the maker's web site ("https://host[:port]", no "/" at
    // the end): the setting when it holds an https origin, else kHost.
    static QString host();
    // The host and port alone ("oruvex.com"), as texts show the site.
    static QString hostWithoutScheme();
    // The setting is the empty text: nothing is to be read from the site.
    // Tests make a missing setting (or one that names no origin) count as
    // the empty text for their process; a test server still names its own.
    static bool isHostSetToNothing();
    static void setMissingHostMeansNothingForTesting(bool nothing);

    // Fills the addresses below, once.
    static void LoadMondrakeData();
    // For tests that run many cases in one process: the next
    // LoadMondrakeData() fills the addresses again, from the host set then.
    static void forgetLoadedDataForTesting();

    static QUrl getToolvaneXMLWebURL();
    static QUrl getNewsXMLWebURL();
    // The descriptor's URL; empty before it was loaded or set.
    static QUrl getAppsDataXMLWebURL();
    // Sets it; an empty URL forgets it again.
    static void setAppsDataXMLWebURL(const QUrl& url);
    static QUrl remoteSettingsURL();
    // With the campaign marks.
    static QUrl getSendAnonymousDataTermsURL();
    // Built anew on every call; empty while the host is set to nothing.
    static QUrl autoSelectionByDmgConfigUrl();
};
