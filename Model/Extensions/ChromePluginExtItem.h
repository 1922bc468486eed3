#pragma once

#include "Model/Extensions/BrowserPluginExtItem.h"
#include "Model/Extensions/V8ScanResultExtras.h"

// An extension (or application shim) of one of Chrome's profiles; once its
// files are gone, the profile's "Preferences" and "Secure Preferences" no
// longer name it.
class ChromePluginExtItem : public BrowserPluginExtItem {
public:
    // Main thread: the icon is made of the record's image.
    static std::shared_ptr<ChromePluginExtItem> initWithGroup(
        const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& extras);

    BrowserPluginExtItemType type() const override { return BrowserPluginExtItemTypeChrome; }
    const QString& chromeExtensionId() const { return m_extensionId; }
    const QString& version() const { return m_version; }
    const QString& profileName() const { return m_profileName; }

    std::optional<Platform::Error> prepareConnectionWithBrowserRemoval() override;
    std::optional<Platform::Error> removeConnectionWithBrowser() override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;

private:
    QString m_extensionId;
    QString m_version;
    QString m_profileName;
};
