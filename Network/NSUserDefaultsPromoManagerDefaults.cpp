/*
 * Holds the promotion manager's small settings in the standard user defaults and gives each page
 * downloader its own set of keys. The two key fillers only change the configuration passed in; the
 * other methods read or write the store directly, and each setter synchronises after its change. A
 * missing value has a meaning of its own in each getter.
 */
#include "Network/NSUserDefaultsPromoManagerDefaults.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

// The prefix keeps the downloaders' records apart in one store, as in
// "PROMO_MANAGER:news-pro:version". Changing a prefix or an ending cuts the program off from state
// already stored.
void setKeys(HTMLDownloaderInitData& data, const QString& prefix)
{
    data.prefs_last_update_date_key = prefix + QStringLiteral("last_update_date");
    data.prefs_version_key = prefix + QStringLiteral("version");
    data.prefs_html_folder_path_key = prefix + QStringLiteral("folder_path");
    data.prefs_html_file_path_key = prefix + QStringLiteral("file_path");
    data.prefs_window_width_key = prefix + QStringLiteral("window_width");
    data.prefs_window_height_key = prefix + QStringLiteral("window_height");
}

} // namespace

void NSUserDefaultsPromoManagerDefaults::initToolvaneDownloaderData(HTMLDownloaderInitData& data)
{
    // The custom-data key is not set here; while it is empty, HTMLDownloaderUserDefaults answers
    // the embedded custom data.
    setKeys(data, QStringLiteral("PROMO_MANAGER:toolvane-pro:"));
}

void NSUserDefaultsPromoManagerDefaults::initNewsDownloaderData(HTMLDownloaderInitData& data)
{
    setKeys(data, QStringLiteral("PROMO_MANAGER:news-pro:"));
    data.prefs_custom_data_key = QStringLiteral("PROMO_MANAGER:news-pro:custom_data");
}

bool NSUserDefaultsPromoManagerDefaults::isNeedAutoShowNews()
{
    const QVariant value = defaults().objectForKey(kNewsAutoShowKey);
    return Platform::PropertyList::isNumber(value) && value.toDouble() != 0;
}

void NSUserDefaultsPromoManagerDefaults::setIsNeedAutoShowNews(bool need)
{
    // An absent key reads as NO, so removing it is enough.
    if (need)
        defaults().setObject(kNewsAutoShowKey, true);
    else
        defaults().removeObjectForKey(kNewsAutoShowKey);
    defaults().synchronize();
}

std::optional<qint64> NSUserDefaultsPromoManagerDefaults::lastReadedNewsVersion()
{
    const QVariant value = defaults().objectForKey(kLastReadedNewsVersionKey);
    // None lets the caller tell "nothing read yet" from a stored version 0.
    if (!Platform::PropertyList::isNumber(value))
        return std::nullopt;
    return value.toLongLong();
}

void NSUserDefaultsPromoManagerDefaults::setLastReadedNewsVersion(qint64 version)
{
    defaults().setObject(kLastReadedNewsVersionKey, version);
    defaults().synchronize();
}

bool NSUserDefaultsPromoManagerDefaults::isNeedToAttachProfileReport()
{
    const QVariant value = defaults().objectForKey(kSendProfileReportKey);
    // The default is the reverse of isNeedAutoShowNews(): a missing value means YES. The setter
    // must therefore store NO as a value, since removing the key would turn it back into YES.
    return !Platform::PropertyList::isNumber(value) || value.toDouble() != 0;
}

void NSUserDefaultsPromoManagerDefaults::setIsNeedToAttachProfileReport(bool attach)
{
    defaults().setObject(kSendProfileReportKey, attach);
    defaults().synchronize();
}
