#include "Network/ServerCommunication.h"

#include "Network/RemoveDataCollector.h"

ServerCommunication& ServerCommunication::shared()
{
    static ServerCommunication instance;
    return instance;
}

ServerCommunication::ServerCommunication()
    : m_removeDataCollector(std::make_shared<RemoveDataCollector>())
{
}

void ServerCommunication::fillAndSendCollectedInstalledApps()
{
    ++m_installedAppsReportRequests;
}

void ServerCommunication::sendCollectedRemovedData()
{
    ++m_removedDataSendRequests;
}
