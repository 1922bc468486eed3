#pragma once

#include "Network/PromoManagerProductType.h"

#include <QString>
#include <QUrl>

#include <memory>

// The product's names and version as the texts insert them, read from the
// main bundle's Info dictionary, and the links to the maker's support,
// help pages and a web search. The shared instance's own state (the page
// downloaders, whether there are unread news) grows with the news and
// tools-suite windows.
class PromoManager {
public:
    // The first call loads the addresses of PromoSettings, then creates
    // the instance. Main thread.
    static std::shared_ptr<PromoManager> GetInstance();

    // "CFBundleName"; null when the main bundle lacks it.
    static QString getAppName();
    // The fixed short name of the product.
    static QString getAppShortName();
    // getAppName() with " Pro" appended unless it already ends with it.
    static QString getAppNameWithProSuffix();
    // "CFBundleShortVersionString".
    static QString getAppVersion();
    static QString getAppReleaseVersion();
    // "CFBundleVersion".
    static QString getAppBuildVersion();
    // getAppReleaseVersionWithBuildNumberWithMarks() without the "v".
    static QString getAppReleaseVersionWithBuildNumber();
    // "7.2 (123) Pro" from the short version and the build number ("v7.2
    // (123) Pro" with marks); the short version alone when either is
    // missing; null without a short version. " Pro" is appended unless the
    // text already ends with it.
    static QString getAppReleaseVersionWithBuildNumberWithMarks(bool withMarks);
    static PromoManagerProductType productType() { return PromoManagerProductTypeFullEdition; }

    // The first n components of the short version ("7" of "7.2.1" for 1);
    // empty for n below 1.
    QString buildAppVersionWithNumbersCount(int count) const;
    QString buildAppVersionWith1Number() const { return buildAppVersionWithNumbersCount(1); }

    // Opens a new message to the maker's support in the user's mail
    // program: subject "<name> <word>", the body and the signature. With
    // the attachment, the diagnostic report is written to "report.txt" in a
    // fresh temporary folder first and named in the link. Answers the link.
    QUrl createEmailOfType(const QString& subjectWord, const QString& body, bool withReportAttachment) const;
    void openAppleScriptGrantAccessToControlOtherAppManualURL() const;
    void openRestoreSudoPermissionsGuideURL() const;
    // A web search for the text; nothing for a null text. Only blanks and
    // "&" are escaped, as "%20" and "%26". Answers the address opened.
    QUrl openGoogleWithSearchRequest(const QString& text) const;

    // Whether a downloaded news page has not been read yet; the news
    // downloader is not built yet, so there never are.
    bool isHasFreshNews() const { return false; }

    static inline const QString kSupportAddress = QStringLiteral("support@oruvex.com");
    static inline const QString kWebSearchAddress = QStringLiteral("https://www.google.com/search?q=");

    PromoManager() = default;
};
