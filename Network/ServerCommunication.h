#pragma once

#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class InstalledAppsCollector;
class RemoveDataCollector;
class SeparatedBundleItem;

// Sends the anonymous statistics to the maker's web site: the records of
// removed items after each removal run, and the installed applications the
// knowledge base does not know after each scan. Nothing leaves the machine
// unless the user agreed (the first time, the consent dialog asks) and the
// report's remote switch is on; without consent nothing is fetched,
// collected or stored for them either. Fire and forget: no error reaches the
// user and nothing is retried.
class ServerCommunication {
public:
    static inline const QString kRemovedAppsPath = QStringLiteral("/actions/Mondrake/SaveRemovedAppsInfo.php");
    static inline const QString kInstalledAppsPath = QStringLiteral("/actions/Mondrake/SaveInstalledAppsInfo.php");
    static inline const QString kFieldName = QStringLiteral("data");

    static ServerCommunication& shared();

    // Created with the instance and never replaced; records are added on
    // the main queue.
    const std::shared_ptr<RemoveDataCollector>& removeDataCollector() const { return m_removeDataCollector; }
    // None until the switch "ga-installed" first answered on with consent.
    std::shared_ptr<InstalledAppsCollector> installedAppsCollector() const;

    // After a scan (main thread): reports the new unknown applications of
    // the last scan; returns at once.
    void fillAndSendCollectedInstalledApps();
    // How often a report was asked for since start-up.
    int64_t countOfInstalledAppsReportRequests() const { return m_installedAppsReportRequests.load(); }

    // After a removal run, and when the consent dialog closes (main thread):
    // sends the waiting records, drops them, or asks for consent first.
    void sendCollectedRemovedData();
    // How often that was asked for since start-up.
    int64_t countOfRemovedDataSendRequests() const { return m_removedDataSendRequests.load(); }

    bool canSendRemovedAppsData() const;
    bool canSendInstalledAppsData() const;

    // Shows the consent dialog; the dialog's window registers it (the model
    // cannot reach windows). Without one the records wait.
    using ConsentDialogPresenter = std::function<void()>;
    static void setConsentDialogPresenter(ConsentDialogPresenter presenter);

    // For tests that run many cases in one process: as just started, with
    // no waiting records, no installed applications' collector and both
    // counts at zero.
    void resetForTesting();

    static QUrl removedAppsUrl();
    static QUrl installedAppsUrl();

private:
    ServerCommunication();

    // On the remote-switch queue.
    void fillCollectedInstalledApps(const std::vector<std::shared_ptr<SeparatedBundleItem>>& bundles);
    void sendCollectedInstalledApps();
    static void post(const QUrl& url, const QByteArray& json);

    const std::shared_ptr<RemoveDataCollector> m_removeDataCollector;
    mutable std::mutex m_installedLock;
    std::shared_ptr<InstalledAppsCollector> m_installedAppsCollector;
    std::atomic<int64_t> m_installedAppsReportRequests { 0 };
    std::atomic<int64_t> m_removedDataSendRequests { 0 };
};
