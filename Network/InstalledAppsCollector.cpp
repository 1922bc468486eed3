/*
 * Builds the report of newly seen applications: the storage filters what addData lets through, the
 * collector holds it, and buildJSON hands this object over as the delegate that wraps the records.
 */
#include "Network/InstalledAppsCollector.h"

#include "Network/TQGoogleAnalytics.h"

#include <QJsonObject>

InstalledAppsCollector::InstalledAppsCollector() = default;

void InstalledAppsCollector::addData(const std::shared_ptr<InstalledAppCollectedInfo>& record)
{
    if (record && m_storage.addInfo(*record))
        m_collector.addData(record);
}

std::optional<QByteArray> InstalledAppsCollector::buildJSON()
{
    m_storage.saveStorage();
    return m_collector.buildJSON(*this);
}

std::optional<QJsonValue> InstalledAppsCollector::jsonObjectForRecords(const QJsonArray& records) const
{
    // Ends the build with none, so no report carries just the identifier.
    if (records.isEmpty())
        return std::nullopt;
    QJsonObject report;
    report.insert(JSON::uid, TQGoogleAnalytics::shared().clientID());
    report.insert(JSON::apps, records);
    return QJsonValue(report);
}
