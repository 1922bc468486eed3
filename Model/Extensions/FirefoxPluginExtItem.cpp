/*
 * Builds an add-on item from values the scanner has already read, and leaves the work on Firefox's
 * own records to one shared cleaner, which is told the add-on's identifier.
 */
#include "Model/Extensions/FirefoxPluginExtItem.h"

#include "Model/Extensions/FirefoxPluginsCleaner.h"
#include "Network/RemovedItemDataCollected.h"

#include <QImage>

std::shared_ptr<FirefoxPluginExtItem> FirefoxPluginExtItem::initWithGroup(const std::shared_ptr<GenericExtGroup>& group,
    const QString& packagePath, const QImage& icon, const QString& extensionId, const QString& version,
    const QString& name)
{
    (void)packagePath;
    auto item = create<FirefoxPluginExtItem>(group, icon, name);
    // Set after creation, because create() receives only the icon and the name.
    item->m_extensionId = extensionId;
    item->m_version = version;
    return item;
}

std::optional<Platform::Error> FirefoxPluginExtItem::prepareConnectionWithBrowserRemoval()
{
    return FirefoxPluginsCleaner::shared()->prepare();
}

std::optional<Platform::Error> FirefoxPluginExtItem::removeConnectionWithBrowser()
{
    // The identifier is the key here rather than the name, so add-ons with equal names stay apart.
    return FirefoxPluginsCleaner::shared()->removeOccurancesOfAddonWithId(m_extensionId);
}

std::shared_ptr<RemovedItemDataCollected> FirefoxPluginExtItem::generateRemoveDataForSending() const
{
    return RemovedItemDataCollected::CreateWithName(
        name(), m_version, m_extensionId, 9, RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}
