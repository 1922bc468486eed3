/*
 * Loads a selection configuration on a background queue and answers lookups by application name
 * from it. create() queues loadFromSources(), which tries the remote document and then the bundled
 * one, both through loadDocument(). The result goes to the main queue, where the fields are set
 * before the completion runs. The lookups read these fields without a lock, so they belong on the
 * main thread.
 */
#include "Model/Leftovers/AutoSelectByDmgConfig.h"

#include "Network/PromoSettings.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/URLSession.h"

AutoSelectByDmgConfig::AutoSelectByDmgConfig(PassKey) { }

std::shared_ptr<AutoSelectByDmgConfig> AutoSelectByDmgConfig::create(Completion completion)
{
    // The constructor is public so that make_shared can call it; the private PassKey still keeps
    // code outside the class from doing so.
    auto config = std::make_shared<AutoSelectByDmgConfig>(PassKey {});
    // The queued work holds the configuration until it has run.
    Platform::DispatchQueue::global()->async([config, completion] {
        std::optional<AutoSelectByDmgConfigData> data = loadFromSources();
        Platform::dispatchAsyncMain([config, completion, data = std::move(data)] {
            config->m_isLoaded = true;
            config->m_data = data;
            if (completion)
                completion();
        });
    });
    return config;
}

std::optional<SelectionInfo> AutoSelectByDmgConfig::selectionInfoForAppName(const QString& appName) const
{
    // A load still under way and one that found nothing both end here; isLoaded() tells them
    // apart.
    if (!m_data)
        return std::nullopt;
    const auto found = m_data->config.constFind(appName.toLower());
    if (found == m_data->config.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> AutoSelectByDmgConfig::displayNameForAppName(const QString& appName) const
{
    if (const auto entry = selectionInfoForAppName(appName)) {
        if (auto name = entry->displayName())
            return name;
    }
    // Set even when no document could be read, so a failed load also gives the name itself.
    if (m_isLoaded)
        return appName;
    return std::nullopt;
}

std::optional<AutoSelectByDmgConfigData> AutoSelectByDmgConfig::loadFromSources()
{
    const QUrl remote = PromoSettings::autoSelectionByDmgConfigUrl();
    if (remote.isValid()) {
        // A remote document that arrives but does not decode counts as none too, so the bundled
        // copy also stands in for a malformed one.
        if (auto data = loadDocument(remote))
            return data;
    }
    const QString bundled
        = Platform::Bundle::mainBundle()->pathForResource(QStringLiteral("displayinfo"), QStringLiteral("config"));
    if (!bundled.isEmpty())
        return loadDocument(QUrl::fromLocalFile(bundled));
    return std::nullopt;
}

std::optional<AutoSelectByDmgConfigData> AutoSelectByDmgConfig::loadDocument(const QUrl& url)
{
    if (url.isLocalFile()) {
        const auto bytes = Platform::RegularFile::read(url.toLocalFile(), kMaximumDocumentSize);
        return bytes ? AutoSelectByDmgConfigData::fromJSON(*bytes) : std::nullopt;
    }
    // Only the program's one loader reaches the network: https to the
    // maker's host alone.
    if (!Platform::URLSession::isAcceptableUrl(url))
        return std::nullopt;
    Platform::URLRequest request;
    request.url = url;
    request.timeoutSeconds = kTimeout;
    request.maxResponseBytes = kMaximumDocumentSize;
    const Platform::URLResponse response = Platform::URLSession::loadSynchronously(request);
    if (!response.isSuccess())
        return std::nullopt;
    return AutoSelectByDmgConfigData::fromJSON(response.body);
}
