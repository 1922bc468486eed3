/*
 * Ties one Safari extension to its entry in Safari's own list through the bundle identifier it was
 * created with. Both removal steps and the removal report use that identifier.
 */
#include "Model/Extensions/SafariPluginExtItem.h"

#include "Model/Extensions/SafariExtensionsList.h"
#include "Network/RemovedItemDataCollected.h"

std::shared_ptr<SafariPluginExtItem> SafariPluginExtItem::initWithGroup(const std::shared_ptr<GenericExtGroup>& group,
    const QString& contentPath, const QImage& icon, const QString& bundleId, const QString& name)
{
    (void)contentPath;
    auto item = create<SafariPluginExtItem>(group, icon, name);
    // create takes no identifier, so it is set right afterwards; until then it is null.
    item->m_safariBundleId = bundleId;
    return item;
}

std::optional<Platform::Error> SafariPluginExtItem::prepareConnectionWithBrowserRemoval()
{
    // Goes through the same call as removeConnectionWithBrowser, and only the flag differs: false
    // here, true for the removal itself. An error comes back to the caller unchanged.
    return SafariExtensionsList::removeBundleIdentifier(m_safariBundleId, false);
}

std::optional<Platform::Error> SafariPluginExtItem::removeConnectionWithBrowser()
{
    return SafariExtensionsList::removeBundleIdentifier(m_safariBundleId, true);
}

std::shared_ptr<RemovedItemDataCollected> SafariPluginExtItem::generateRemoveDataForSending() const
{
    return RemovedItemDataCollected::CreateWithName(
        name(), QString(), m_safariBundleId, 8, RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}
