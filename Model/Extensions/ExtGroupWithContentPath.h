#pragma once

#include "Model/Extensions/ExtScannerByContentPathDelegate.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"

// The base of the groups whose items are bundles in one folder of the
// user's Library: the folder itself (enabled items), its " Disabled" twin
// (disabled items) and the system's folder of the same name (system items).
class ExtGroupWithContentPath : public GenericExtGroup, public ExtScannerByContentPathDelegate {
public:
    std::shared_ptr<ExtScanner> buildScanner() override;
    QString contentPathForScan() const override { return contentPath(); }
    // A plain item; the kinds make their own.
    std::shared_ptr<GenericExtItem> buildItemForGroupWithEnableState(bool enabled, const QString& path) override;
};

// A content-folder group whose items are of the kind T.
template <class T> class ExtGroupWithContentPathOf : public ExtGroupWithContentPath {
public:
    std::shared_ptr<GenericExtItem> buildItemForGroupWithEnableState(bool enabled, const QString& path) override
    {
        return GenericExtItem::create<T>(shared_from_this(), enabled, path);
    }
};
