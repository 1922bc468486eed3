/*
 * Carries an Opera extension from its scan result to its removal. The identifier copied from the
 * scan is the key that both browser steps hand to the shared OperaPluginsCleaner: the first checks
 * that the edit can be made, the second makes it. The same identifier and version go into the
 * removal data.
 */
#include "Model/Extensions/OperaPluginExtItem.h"

#include "Model/Extensions/OperaPluginsCleaner.h"
#include "Network/RemovedItemDataCollected.h"

std::shared_ptr<OperaPluginExtItem> OperaPluginExtItem::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& extras)
{
    auto item = create<OperaPluginExtItem>(group, extras.icon, extras.name);
    item->m_extensionId = extras.extensionId;
    item->m_version = extras.version;
    return item;
}

std::optional<Platform::Error> OperaPluginExtItem::prepareConnectionWithBrowserRemoval()
{
    return OperaPluginsCleaner::shared().prepareCleanExtensionWithId(m_extensionId);
}

std::optional<Platform::Error> OperaPluginExtItem::removeConnectionWithBrowser()
{
    return OperaPluginsCleaner::shared().cleanExtensionWithId(m_extensionId);
}

std::shared_ptr<RemovedItemDataCollected> OperaPluginExtItem::generateRemoveDataForSending() const
{
    return RemovedItemDataCollected::CreateWithName(
        name(), m_version, m_extensionId, 11, RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}
