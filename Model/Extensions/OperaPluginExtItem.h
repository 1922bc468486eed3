#pragma once

#include "Model/Extensions/BrowserPluginExtItem.h"
#include "Model/Extensions/V8ScanResultExtras.h"

// An extension of Opera's profile; once its files are gone, Opera's
// "Preferences" no longer names it and its "Preferences.backup" is gone.
class OperaPluginExtItem : public BrowserPluginExtItem {
public:
    static std::shared_ptr<OperaPluginExtItem> initWithGroup(
        const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& extras);

    BrowserPluginExtItemType type() const override { return BrowserPluginExtItemTypeOpera; }
    const QString& operaExtensionId() const { return m_extensionId; }
    const QString& version() const { return m_version; }

    std::optional<Platform::Error> prepareConnectionWithBrowserRemoval() override;
    std::optional<Platform::Error> removeConnectionWithBrowser() override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;

private:
    QString m_extensionId;
    QString m_version;
};
