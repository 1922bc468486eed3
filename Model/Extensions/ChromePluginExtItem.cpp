/*
 * Supplies the Chrome part of the removal that the base class drives: a check before the files go
 * and an edit of the browser's files after. Both steps pass the same extension id and profile name
 * to the shared cleaner.
 */
#include "Model/Extensions/ChromePluginExtItem.h"

#include "Model/Extensions/ChromePluginsCleaner.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/Workspace/WorkspaceIcons.h"

std::shared_ptr<ChromePluginExtItem> ChromePluginExtItem::initWithGroup(
    const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& extras)
{
    auto item = create<ChromePluginExtItem>(group, extras.icon, extras.name);
    item->m_extensionId = extras.extensionId;
    item->m_version = extras.version;
    // Kept beside the id because the same extension can be installed in several profiles under one
    // id.
    item->m_profileName = extras.chromeProfileName;
    return item;
}

std::optional<Platform::Error> ChromePluginExtItem::prepareConnectionWithBrowserRemoval()
{
    // An error returned here stops the removal before the first file is touched.
    return ChromePluginsCleaner::shared().prepareCleanExtensionWithId(m_extensionId, m_profileName);
}

std::optional<Platform::Error> ChromePluginExtItem::removeConnectionWithBrowser()
{
    return ChromePluginsCleaner::shared().cleanExtensionWithId(m_extensionId, m_profileName);
}

std::shared_ptr<RemovedItemDataCollected> ChromePluginExtItem::generateRemoveDataForSending() const
{
    return RemovedItemDataCollected::CreateWithName(
        name(), m_version, m_extensionId, 10, RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}
