#pragma once

#include "Model/AppsList/InstalledAppCollectedInfo.h"
#include "Model/AppsList/InstalledAppsStorage.h"
#include "Network/JSONDataBuildDelegate.h"
#include "Network/JSONDataCollector.h"

#include <QByteArray>

#include <memory>
#include <optional>

// The records of one installed-applications report: only applications never
// reported before get in (by the list of reported applications, read when
// the collector is made). The report is {"uid": the client identifier,
// "apps": [records]}. Used on the remote-switch queue only.
class InstalledAppsCollector : public JSONDataBuildDelegate {
public:
    // The member names of the report.
    struct JSON {
        static inline const QString uid = QStringLiteral("uid");
        static inline const QString apps = QStringLiteral("apps");
        static inline const QString bundleId = QStringLiteral("bundleId");
        static inline const QString name = QStringLiteral("name");
        static inline const QString version = QStringLiteral("version");
    };

    InstalledAppsCollector();

    // Kept only when the application (identifier, name and version) was
    // never recorded; none is ignored.
    void addData(const std::shared_ptr<InstalledAppCollectedInfo>& record);
    bool hasData() const { return m_collector.hasData(); }
    void clearData() { m_collector.clearData(); }
    // Saves the list of reported applications first, then the report; none
    // while no record waits.
    std::optional<QByteArray> buildJSON();

    std::optional<QJsonValue> jsonObjectForRecords(const QJsonArray& records) const override;

    const InstalledAppsStorage& storage() const { return m_storage; }

private:
    JSONDataCollector<InstalledAppCollectedInfo> m_collector;
    InstalledAppsStorage m_storage;
};
