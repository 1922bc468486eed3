#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class RemoveDataCollector;

// The program's side of the statistics server. For now it holds what the
// removal code hands over: the records of removed items.
class ServerCommunication {
public:
    static ServerCommunication& shared();

    // Created with the instance and never replaced.
    const std::shared_ptr<RemoveDataCollector>& removeDataCollector() const { return m_removeDataCollector; }

    // Reports the installed applications of the last scan that the
    // knowledge base does not know; returns at once. Reports go out only
    // while the remote switch for them is on, and the switches are not
    // fetched yet, so nothing is collected or sent.
    void fillAndSendCollectedInstalledApps();
    // How often a report was asked for since start-up.
    int64_t countOfInstalledAppsReportRequests() const { return m_installedAppsReportRequests.load(); }

    // Hands over the records of the removal that just ended. They go out
    // only with the user's consent, and consent is not asked yet, so the
    // records are kept.
    void sendCollectedRemovedData();
    // How often that was asked for since start-up.
    int64_t countOfRemovedDataSendRequests() const { return m_removedDataSendRequests.load(); }

private:
    ServerCommunication();

    const std::shared_ptr<RemoveDataCollector> m_removeDataCollector;
    std::atomic<int64_t> m_installedAppsReportRequests { 0 };
    std::atomic<int64_t> m_removedDataSendRequests { 0 };
};
