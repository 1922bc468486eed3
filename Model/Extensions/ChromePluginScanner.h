#pragma once

#include "Model/Extensions/ChromiumPluginScanner.h"

// The extensions of every Chrome profile that "Local State" lists, with the
// profile's application shims.
class ChromePluginScanner : public ChromiumPluginScanner {
public:
    // The profiles are read now, once.
    static std::shared_ptr<ChromePluginScanner> initWithGroup(
        const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);
    ChromePluginScanner(const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);

protected:
    bool acceptsRecord(const V8ScanResultExtras& record) const override { return !record.chromeProfileName.isNull(); }
    QString statusLineForRecord(const V8ScanResultExtras& record) const override;
    std::shared_ptr<BrowserPluginExtItem> makeItem(
        const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& record) const override;
    QString willScanProfileLine(const V8Scanner& scanner) const override;
    QString didScanProfileLine(const V8Scanner& scanner) const override;
};
