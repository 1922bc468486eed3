/*
 * Declares how the Chromium scanner is adapted to Opera: where the profile lies, which records
 * count and what item each becomes.
 */
#pragma once

#include "Model/Extensions/ChromiumPluginScanner.h"

// The extensions of Opera's one profile.
class OperaPluginScanner : public ChromiumPluginScanner {
public:
    static std::shared_ptr<OperaPluginScanner> initWithGroup(
        const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);
    OperaPluginScanner(const std::shared_ptr<GenericExtGroup>& group, const std::shared_ptr<ExtScanner>& parent);
    // "~/Library/Application Support/com.operasoftware.Opera".
    static QString operaProfileFolderPath();

protected:
    // No record is turned away here, whatever its contents.
    bool acceptsRecord(const V8ScanResultExtras&) const override { return true; }
    QString statusLineForRecord(const V8ScanResultExtras& record) const override;
    // The result is an OperaPluginExtItem, whose removal edits Opera's own files.
    std::shared_ptr<BrowserPluginExtItem> makeItem(
        const std::shared_ptr<GenericExtGroup>& group, const V8ScanResultExtras& record) const override;
};
