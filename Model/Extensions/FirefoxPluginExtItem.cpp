#include "Model/Extensions/FirefoxPluginExtItem.h"

#include "Model/Extensions/FirefoxPluginsCleaner.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/Foundation/RegularFile.h"

#include <QImage>

namespace {

constexpr qint64 kMaximumIconFileSize = 4 * 1024 * 1024;

} // namespace

std::shared_ptr<FirefoxPluginExtItem> FirefoxPluginExtItem::initWithGroup(const std::shared_ptr<GenericExtGroup>& group,
    const QString& packagePath, const QUrl& iconURL, const QString& extensionId, const QString& version,
    const QString& name)
{
    (void)packagePath;
    auto item = create<FirefoxPluginExtItem>(group, QImage(), name);
    item->m_extensionId = extensionId;
    item->m_version = version;
    item->m_iconURL = iconURL;
    return item;
}

QImage FirefoxPluginExtItem::displayedImage() const
{
    if (!m_image) {
        // A file's address names a picture on this disk; no other address
        // is fetched for a list row.
        QImage image;
        if (m_iconURL.isLocalFile()) {
            if (const auto bytes = Platform::RegularFile::read(m_iconURL.toLocalFile(), kMaximumIconFileSize))
                image.loadFromData(*bytes);
        }
        m_image = image;
    }
    return *m_image;
}

std::optional<Platform::Error> FirefoxPluginExtItem::prepareConnectionWithBrowserRemoval()
{
    return FirefoxPluginsCleaner::shared()->prepare();
}

std::optional<Platform::Error> FirefoxPluginExtItem::removeConnectionWithBrowser()
{
    return FirefoxPluginsCleaner::shared()->removeOccurancesOfAddonWithId(m_extensionId);
}

std::shared_ptr<RemovedItemDataCollected> FirefoxPluginExtItem::generateRemoveDataForSending() const
{
    return RemovedItemDataCollected::CreateWithName(
        name(), m_version, m_extensionId, 9, RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}
