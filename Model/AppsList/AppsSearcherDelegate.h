#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class BundleIdItem;

namespace Platform {
class DispatchQueue;
}

// Receives what the applications searcher finds. Every call but
// onStartScanningPath comes as a block on getWorkingQueue(), in the order the
// searcher scheduled them; onStartScanningPath comes from the searcher's own
// queue.
class AppsSearcherDelegate {
public:
    virtual ~AppsSearcherDelegate() = default;

    virtual std::shared_ptr<Platform::DispatchQueue> getWorkingQueue() const = 0;
    virtual void onFoundAppsPaths(const QStringList& paths) = 0;
    virtual void onFoundBundleIdItems(const std::vector<std::shared_ptr<BundleIdItem>>& items) = 0;
    virtual void onStartScanningPath(const QString& path) = 0;
    virtual void onAppsSearchComplete() = 0;
};
