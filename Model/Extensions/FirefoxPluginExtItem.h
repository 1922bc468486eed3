#pragma once

#include "Model/Extensions/BrowserPluginExtItem.h"

#include <QUrl>

// A Firefox add-on; once its files are gone, its profile's "addons.json" no
// longer lists it.
class FirefoxPluginExtItem : public BrowserPluginExtItem {
public:
    static std::shared_ptr<FirefoxPluginExtItem> initWithGroup(const std::shared_ptr<GenericExtGroup>& group,
        const QString& packagePath, const QUrl& iconURL, const QString& extensionId, const QString& version,
        const QString& name);

    BrowserPluginExtItemType type() const override { return BrowserPluginExtItemTypeFirefox; }
    const QString& extensionId() const { return m_extensionId; }
    const QString& version() const { return m_version; }
    // The add-on's own picture, loaded when first asked for (a local file
    // only).
    QImage displayedImage() const override;

    std::optional<Platform::Error> prepareConnectionWithBrowserRemoval() override;
    std::optional<Platform::Error> removeConnectionWithBrowser() override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;

private:
    QString m_extensionId;
    QString m_version;
    QUrl m_iconURL;
    mutable std::optional<QImage> m_image;
};
