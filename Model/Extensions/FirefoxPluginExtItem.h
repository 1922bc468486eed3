/*
 * Declares the browser plugin item for a single Firefox add-on, which adds an identifier and a
 * version to the common item and overrides how it is detached from the browser and described after
 * removal.
 */
#pragma once

#include "Model/Extensions/BrowserPluginExtItem.h"

// A Firefox add-on; once its files are gone, its profile's "addons.json" no
// longer lists it.
class FirefoxPluginExtItem : public BrowserPluginExtItem {
public:
    static std::shared_ptr<FirefoxPluginExtItem> initWithGroup(const std::shared_ptr<GenericExtGroup>& group,
        const QString& packagePath, const QImage& icon, const QString& extensionId, const QString& version,
        const QString& name);

    BrowserPluginExtItemType type() const override { return BrowserPluginExtItemTypeFirefox; }
    const QString& extensionId() const { return m_extensionId; }
    const QString& version() const { return m_version; }

    std::optional<Platform::Error> prepareConnectionWithBrowserRemoval() override;
    std::optional<Platform::Error> removeConnectionWithBrowser() override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;

private:
    // Filled once by initWithGroup(); removal finds the add-on's record by it.
    QString m_extensionId;
    QString m_version;
};
