/*
 * Carries two reports from collected records to a POST request. Removed items wait in a collector
 * until sendCollectedRemovedData() finds consent, takes their JSON and asks the remote switch.
 * Installed applications go the other way round: the switch is asked first, and only then is their
 * collector created, filled, sent and cleared. The consent dialog is reached through a registered
 * callback, and a mutex guards both that callback and the pointer to the installed applications'
 * collector.
 */
#include "Network/ServerCommunication.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppsList/InstalledAppCollectedInfo.h"
#include "Network/AppRemoteSettings.h"
#include "Network/InstalledAppsCollector.h"
#include "Network/PostRequest.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Network/RemoveDataCollector.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace {

std::mutex& presenterMutex()
{
    static std::mutex mutex;
    return mutex;
}

ServerCommunication::ConsentDialogPresenter& consentDialogPresenter()
{
    static ServerCommunication::ConsentDialogPresenter presenter;
    return presenter;
}

void askForConsent()
{
    // Copied under the lock but called after it is released, so the presenter may itself call
    // setConsentDialogPresenter() without a deadlock.
    ServerCommunication::ConsentDialogPresenter presenter;
    {
        std::lock_guard lock(presenterMutex());
        presenter = consentDialogPresenter();
    }
    if (presenter)
        presenter();
}

std::shared_ptr<AppRemoteSettings> remoteSettings()
{
    return PromoManager::GetInstance()->remoteSettings();
}

} // namespace

ServerCommunication& ServerCommunication::shared()
{
    static ServerCommunication instance;
    return instance;
}

ServerCommunication::ServerCommunication()
    : m_removeDataCollector(std::make_shared<RemoveDataCollector>())
{
}

void ServerCommunication::resetForTesting()
{
    m_removeDataCollector->clearData();
    {
        std::lock_guard lock(m_installedLock);
        m_installedAppsCollector.reset();
    }
    m_installedAppsReportRequests = 0;
    m_removedDataSendRequests = 0;
}

void ServerCommunication::setConsentDialogPresenter(ConsentDialogPresenter presenter)
{
    std::lock_guard lock(presenterMutex());
    consentDialogPresenter() = std::move(presenter);
}

QUrl ServerCommunication::removedAppsUrl()
{
    // Formed anew for each report, so a changed host setting applies from the next one on.
    return QUrl(PromoSettings::host() + kRemovedAppsPath);
}

QUrl ServerCommunication::installedAppsUrl()
{
    return QUrl(PromoSettings::host() + kInstalledAppsPath);
}

std::shared_ptr<InstalledAppsCollector> ServerCommunication::installedAppsCollector() const
{
    std::lock_guard lock(m_installedLock);
    return m_installedAppsCollector;
}

bool ServerCommunication::canSendRemovedAppsData() const
{
    return NSUserDefaultsSettings::sendAnonymousData() && m_removeDataCollector;
}

bool ServerCommunication::canSendInstalledAppsData() const
{
    return NSUserDefaultsSettings::sendAnonymousData() && installedAppsCollector();
}

void ServerCommunication::sendCollectedRemovedData()
{
    ++m_removedDataSendRequests;
    // Checked before consent, so a run that removed nothing never brings up the dialog.
    if (!m_removeDataCollector->hasData())
        return;
    if (!NSUserDefaultsSettings::sendAnonymousDataChangedByUser()) {
        // The records wait for the answer; the dialog calls again.
        Platform::dispatchAsyncMain(&askForConsent);
        return;
    }
    if (!canSendRemovedAppsData()) {
        // The user has answered and refused: the records are dropped, so a later consent does not
        // send what was collected before it.
        m_removeDataCollector->clearData();
        return;
    }
    const std::optional<QByteArray> json = m_removeDataCollector->buildJSON();
    // Emptied before the switch has answered: the callback owns its copy of the JSON, and records
    // added meanwhile belong to the next report. When the switch is off, this batch is gone.
    m_removeDataCollector->clearData();
    if (!json)
        return;
    remoteSettings()->requestValueForKey(gaRemoved, [json = *json](const QVariant& value) {
        if (AppRemoteSettings::isSwitchOn(value))
            post(removedAppsUrl(), json);
    });
}

void ServerCommunication::fillAndSendCollectedInstalledApps()
{
    ++m_installedAppsReportRequests;
    // Without consent nothing is asked of the web site, read or collected.
    if (!NSUserDefaultsSettings::sendAnonymousData())
        return;
    // The bundles are gathered here, on the calling thread; the copied list of shared pointers
    // keeps the items alive until the switch answers.
    const auto separator = DependenciesTreeSeparator::GetInstance();
    std::vector<std::shared_ptr<SeparatedBundleItem>> bundles;
    if (separator)
        bundles = separator->allSeparatedBundles();
    // Fetched before leaving the main thread, because GetInstance() may have to create the manager
    // and belongs there.
    const auto switches = remoteSettings();
    // Capturing the bare "this" relies on the only instance being the static one in shared().
    Platform::DispatchQueue::global()->async([this, switches, bundles] {
        switches->requestValueForKey(gaInstalled, [this, bundles](const QVariant& value) {
            if (!AppRemoteSettings::isSwitchOn(value))
                return;
            {
                // The lock must end with this block: canSendInstalledAppsData() takes
                // m_installedLock again through installedAppsCollector() and would otherwise
                // deadlock.
                std::lock_guard lock(m_installedLock);
                if (!m_installedAppsCollector)
                    m_installedAppsCollector = std::make_shared<InstalledAppsCollector>();
            }
            // Consent is read a second time because the user may have withdrawn it while the
            // switch was being asked.
            if (!canSendInstalledAppsData())
                return;
            fillCollectedInstalledApps(bundles);
            sendCollectedInstalledApps();
        });
    });
}

void ServerCommunication::fillCollectedInstalledApps(const std::vector<std::shared_ptr<SeparatedBundleItem>>& bundles)
{
    // Not checked for null: the caller has created the collector and tested it just before.
    const auto collector = installedAppsCollector();
    for (const auto& item : bundles) {
        if (item)
            collector->addData(InstalledAppCollectedInfo::createInfoForSeparatedBundle(*item));
    }
}

void ServerCommunication::sendCollectedInstalledApps()
{
    const auto collector = installedAppsCollector();
    const std::optional<QByteArray> json = collector->buildJSON();
    // Cleared even when no JSON came out, so each report starts from an empty collector.
    collector->clearData();
    if (json)
        post(installedAppsUrl(), *json);
}

void ServerCommunication::post(const QUrl& url, const QByteArray& json)
{
    const auto request = PostRequest::initWithURL(url);
    request->addVariableWithName(kFieldName, json);
    request->performRequest();
}
