#pragma once

#include "Network/HTMLDownloaderInitData.h"
#include "Network/PromoManagerProductType.h"
#include "Platform/Workspace/MailComposer.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class AppRemoteSettings;
class HTMLDownloader;

// The product's names and version as the texts insert them, read from the
// main bundle's Info dictionary, and the links to the maker's support,
// help pages and a web search. The shared instance holds the two page
// downloaders (news and tools suite), the read state of the news and the
// remote switches of the statistics.
class PromoManager : public std::enable_shared_from_this<PromoManager> {
public:
    // The first call loads the addresses of PromoSettings, then creates
    // the instance. Main thread.
    static std::shared_ptr<PromoManager> GetInstance();
    // For tests that run many cases in one process: the next GetInstance()
    // loads the addresses again and creates a new instance.
    static void forgetSharedInstanceForTesting();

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
    // The same message for the desktop's mail composer, the report as an
    // attachment of its own.
    Platform::MailMessage supportMessageOfType(
        const QString& subjectWord, const QString& body, bool withReportAttachment) const;
    // Hands the message to the desktop's mail composer; answers whether it
    // started. Its report stays until the program ends (SupportReportFiles),
    // or goes at once when no composer started.
    bool composeEmailOfType(const QString& subjectWord, const QString& body, bool withReportAttachment) const;
    // Opens the page of the maker's web site in the browser (with the
    // campaign marks when asked).
    static void openMakersPage(const QString& path, bool withMarks);
    // The page's address; an invalid one when none can be formed.
    static QUrl makersPageURL(const QString& path, bool withMarks);
    void openAppleScriptGrantAccessToControlOtherAppManualURL() const;
    void openRestoreSudoPermissionsGuideURL() const;
    // A web search for the text; nothing for a null text. Only blanks and
    // "&" are escaped, as "%20" and "%26". Answers the address opened.
    QUrl openGoogleWithSearchRequest(const QString& text) const;

    const std::shared_ptr<HTMLDownloader>& getToolvaneDownloader() const { return m_toolvaneDownloader; }
    const std::shared_ptr<HTMLDownloader>& getNewsDowloader() const { return m_newsDownloader; }
    const std::shared_ptr<AppRemoteSettings>& remoteSettings() const { return m_remoteSettings; }

    // Whether the news page is newer than the one the user saw last (also
    // the embedded page while nothing was read).
    bool isHasFreshNews() const { return isHasFreshNewsForProVersion(true); }
    bool isHasFreshNewsForProVersion(bool isPro) const;
    // Records the current news version as read and says so.
    void markNewsAsReaded();
    bool isNeedShowAdvertisement() const { return false; }
    bool isAllowShowAdvertisement() const { return false; }
    // After a new news page was stored: opens the news window when its
    // custom data says "auto-show" "all".
    void onNewsUpdated();
    // Whether a notification is shown while the program is in front: only
    // one with a user-info dictionary (the reminder carries one).
    static bool userNotificationCenterShouldPresentNotification(bool hasUserInfo) { return hasUserInfo; }

    // What opens the news window by itself; the news window sets it (the
    // model cannot reach the window).
    using NewsAutoShowHandler = std::function<void()>;
    static void setNewsAutoShowHandler(NewsAutoShowHandler handler);

    // The configurations of the two page downloaders.
    static HTMLDownloaderInitData toolvaneDownloaderInitData();
    static HTMLDownloaderInitData newsDownloaderInitData();

    static inline const QString kSupportAddress = QStringLiteral("support@oruvex.com");
    static inline const QString kWebSearchAddress = QStringLiteral("https://www.google.com/search?q=");
    static inline const QString kNewsHtmlChangedNotificationName = QStringLiteral("news-html-changed-notification");
    static inline const QString kToolvaneHtmlChangedNotificationName
        = QStringLiteral("toolvane-html-changed-notification");
    static inline const QString kToolvaneDownloaderInitEndNotificationName
        = QStringLiteral("ToolvaneDownloaderInitEndNotificationName");

    PromoManager() = default;
    ~PromoManager();

private:
    void init();

    std::shared_ptr<HTMLDownloader> m_toolvaneDownloader;
    std::shared_ptr<HTMLDownloader> m_newsDownloader;
    std::shared_ptr<AppRemoteSettings> m_remoteSettings;
    std::shared_ptr<int> m_observerToken = std::make_shared<int>(0);
};
