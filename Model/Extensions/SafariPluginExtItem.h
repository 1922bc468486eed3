#pragma once

#include "Model/Extensions/BrowserPluginExtItem.h"

// A classic Safari extension (a ".safariextz" archive that Safari lists);
// once its files are gone, Safari's "Extensions.plist" no longer lists it.
class SafariPluginExtItem : public BrowserPluginExtItem {
public:
    static std::shared_ptr<SafariPluginExtItem> initWithGroup(const std::shared_ptr<GenericExtGroup>& group,
        const QString& contentPath, const QImage& icon, const QString& bundleId, const QString& name);

    BrowserPluginExtItemType type() const override { return BrowserPluginExtItemTypeSafari; }
    const QString& safariBundleId() const { return m_safariBundleId; }

    std::optional<Platform::Error> prepareConnectionWithBrowserRemoval() override;
    std::optional<Platform::Error> removeConnectionWithBrowser() override;
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;

private:
    QString m_safariBundleId;
};
