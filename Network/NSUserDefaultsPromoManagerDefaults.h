#pragma once

#include "Network/HTMLDownloaderInitData.h"

#include <QString>

#include <optional>

// The promotion manager's values in the standard user defaults: the keys of
// the two page downloaders, the news read state and a postponed automatic
// display of the news.
class NSUserDefaultsPromoManagerDefaults {
public:
    static inline const QString kNewsAutoShowKey = QStringLiteral("PROMO_MANAGER:news_ext-pro:autoshow");
    static inline const QString kSendProfileReportKey = QStringLiteral("PROMO_MANAGER:send_profile_report");
    static inline const QString kLastReadedNewsVersionKey
        = QStringLiteral("PROMO_MANAGER:news-pro:last_readed_version");

    // Fill the six (for the news seven) user-defaults keys of a downloader.
    static void initToolvaneDownloaderData(HTMLDownloaderInitData& data);
    static void initNewsDownloaderData(HTMLDownloaderInitData& data);

    // Whether an automatic display of the news waits for access to the home
    // folder: only a stored number whose truth value is YES counts.
    static bool isNeedAutoShowNews();
    // YES stores the number YES, NO removes the key.
    static void setIsNeedAutoShowNews(bool need);

    // The news version the user saw last; none when nothing (or no number)
    // is stored.
    static std::optional<qint64> lastReadedNewsVersion();
    // Whether the support message takes the diagnostic report: YES unless
    // a number says otherwise.
    static bool isNeedToAttachProfileReport();
    // Stores the choice as a number.
    static void setIsNeedToAttachProfileReport(bool attach);
    static void setLastReadedNewsVersion(qint64 version);
};
