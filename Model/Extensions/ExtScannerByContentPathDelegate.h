#pragma once

#include <QString>

#include <memory>

class GenericExtItem;

// What the content-folder scanner asks of its group: the folder to list and
// an item for each entry. Any thread.
class ExtScannerByContentPathDelegate {
public:
    virtual ~ExtScannerByContentPathDelegate() = default;
    virtual QString contentPathForScan() const = 0;
    virtual std::shared_ptr<GenericExtItem> buildItemForGroupWithEnableState(bool enabled, const QString& path) = 0;
};
