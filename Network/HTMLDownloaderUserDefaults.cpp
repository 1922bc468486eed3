/*
 * Reads and writes one downloader's record in the user defaults, with the embedded page's values
 * as fallback. The readers of folder, file, size and custom data first ask whether the embedded
 * page is current, so an application that brings an equal or newer page overrides the whole record
 * without erasing it. Nothing is cached: each call reads the defaults again.
 */
#include "Network/HTMLDownloaderUserDefaults.h"

#include "Core/PathsGenerator.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <cmath>
#include <limits>

namespace {

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

// The integer part of a stored number, clamped to the int range.
std::optional<int> integerOf(const QVariant& value)
{
    if (!Platform::PropertyList::isNumber(value))
        return std::nullopt;
    const double number = value.toDouble();
    // NaN fails both comparisons below and would reach the conversion to int, which is undefined
    // for it.
    if (std::isnan(number))
        return std::nullopt;
    // Clamping comes before the conversion because a double outside the int range has no defined
    // int value: 3e9 becomes 2147483647.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(number));
}

} // namespace

std::optional<QDateTime> HTMLDownloaderUserDefaults::lastUpdateDate() const
{
    const QVariant value = defaults().objectForKey(m_data.prefs_last_update_date_key);
    // The type is tested first because a QVariant holding text could also convert to a date.
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return value.toDateTime();
}

void HTMLDownloaderUserDefaults::setLastUpdateDate(const QDateTime& date)
{
    defaults().setObject(m_data.prefs_last_update_date_key, date);
    defaults().synchronize();
}

QDateTime HTMLDownloaderUserDefaults::nextCheckDate(int secondsBetweenUpdate) const
{
    const std::optional<QDateTime> last = lastUpdateDate();
    // The epoch lies in the past, so a downloader that never stored a date is due at once.
    if (!last)
        return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return last->addSecs(secondsBetweenUpdate);
}

int HTMLDownloaderUserDefaults::storedVersion() const
{
    // Falling back to the embedded version makes the embedded page current when no number is
    // stored.
    return integerOf(defaults().objectForKey(m_data.prefs_version_key)).value_or(m_data.embedded_version);
}

int HTMLDownloaderUserDefaults::currentVersion() const
{
    // Stored 5 and embedded 7 give 7, so the embedded page is current; stored 9 gives 9 and the
    // record is used. Equal versions also favour the embedded page.
    return std::max(storedVersion(), m_data.embedded_version);
}

QString HTMLDownloaderUserDefaults::folderPath() const
{
    return isEmbeddedCurrent() ? QString() : defaults().objectForKey(m_data.prefs_html_folder_path_key).toString();
}

QString HTMLDownloaderUserDefaults::filePath() const
{
    return isEmbeddedCurrent() ? QString() : defaults().objectForKey(m_data.prefs_html_file_path_key).toString();
}

int HTMLDownloaderUserDefaults::storedSide(const QString& key, int embedded) const
{
    if (isEmbeddedCurrent())
        return embedded;
    return integerOf(defaults().objectForKey(key)).value_or(embedded);
}

int HTMLDownloaderUserDefaults::windowWidth() const
{
    return storedSide(m_data.prefs_window_width_key, m_data.embedded_width);
}

int HTMLDownloaderUserDefaults::windowHeight() const
{
    return storedSide(m_data.prefs_window_height_key, m_data.embedded_height);
}

QString HTMLDownloaderUserDefaults::customData() const
{
    if (isEmbeddedCurrent() || m_data.prefs_custom_data_key.isEmpty())
        return m_data.embedded_custom_data;
    const QVariant value = defaults().objectForKey(m_data.prefs_custom_data_key);
    // The null string stands for no custom data, the state saveNewHTMLFolder leaves when it
    // removes the key.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString HTMLDownloaderUserDefaults::saveNewHTMLFolder(
    const QString& folder, int version, int width, int height, const QString& customData)
{
    // This must be read before the writes below: afterwards folderPath() would see the new folder
    // and version, and the caller would get the new folder as the previous one.
    const QString previous = folderPath();
    auto& store = defaults();
    store.setObject(m_data.prefs_html_folder_path_key, folder);
    store.setObject(m_data.prefs_html_file_path_key, PathsGenerator::joinPath(folder, m_data.file_name_to_load));
    store.setObject(m_data.prefs_version_key, qlonglong(version));
    store.setObject(m_data.prefs_window_width_key, float(width));
    store.setObject(m_data.prefs_window_height_key, float(height));
    if (!m_data.prefs_custom_data_key.isEmpty()) {
        // Removing the key keeps the custom data of the former bundle from being shown with the
        // new one.
        if (customData.isNull())
            store.removeObjectForKey(m_data.prefs_custom_data_key);
        else
            store.setObject(m_data.prefs_custom_data_key, customData);
    }
    store.synchronize();
    return previous;
}
