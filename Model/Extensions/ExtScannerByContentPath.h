#pragma once

#include "Model/Extensions/ExtScanner.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class ExtScannerByContentPathDelegate;
class ExtScannerDelegate;
class GenericExtItem;

// Lists the bundles of a content folder of the user's Library, of its
// " Disabled" twin and of the system's folder of the same name, on a
// global queue; entries without a name or a bundle identifier are left
// out. The completion comes before the items, which follow on the main
// queue in the order they were found.
class ExtScannerByContentPath : public ExtScanner, public std::enable_shared_from_this<ExtScannerByContentPath> {
public:
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    void scanWithCompletion(std::function<void()> completion);
    // Walks the folder, packages not entered; each bundle becomes an item
    // of that state (and a system item when asked).
    void searchItemsInPath(const QString& path, bool enabled, bool system = false);
    void addItem(const std::shared_ptr<GenericExtItem>& item);

    std::shared_ptr<ExtScannerByContentPathDelegate> searchByContentPathDelegate() const;
    void setSearchByContentPathDelegate(const std::shared_ptr<ExtScannerByContentPathDelegate>& delegate);

private:
    mutable std::mutex m_lock; // guards the content-path delegate
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    // Weakly: the group holds its scanner.
    std::weak_ptr<ExtScannerByContentPathDelegate> m_searchByContentPathDelegate;
};
