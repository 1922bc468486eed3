#pragma once

#include <memory>

class BundleIdItem;

// Told, on the searching thread, of every bundle identifier found in the
// user's Library and among the extensions.
class BundleIDsSearcherDelegate {
public:
    virtual ~BundleIDsSearcherDelegate() = default;

    virtual void onBundleIDsSearcherFoundBundleIDItem(const std::shared_ptr<BundleIdItem>& item) = 0;
    virtual void onBundleIDsSearcherDone() { }
};
