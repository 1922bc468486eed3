#pragma once

#include <memory>

class ExtensionDependencyItem;

// What a related file of an extension tells the extension it belongs to;
// main queue.
class ExtensionDependencyItemParent {
public:
    virtual ~ExtensionDependencyItemParent() = default;
    virtual void onExtensionDependencyItemCalculatedSize(const std::shared_ptr<ExtensionDependencyItem>& item) = 0;
    virtual void onExtensionDependencyItemRemoved(const std::shared_ptr<ExtensionDependencyItem>& item) = 0;
};
