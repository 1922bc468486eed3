#pragma once

#include "Model/Extensions/ExtScanner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class ExtScannerBySpotlightDelegate;
class ExtScannerDelegate;

namespace Platform {
class DispatchQueue;
}

// Finds files for its group twice: a Spotlight query over the Mac, started
// first, and meanwhile a fast look at the top level of a few folders, on
// the scanner's serial queue. The completion comes after the fast look;
// the query's results reach the group after it, when the query has
// gathered them, or after its 30 seconds at the most.
class ExtScannerBySpotlight : public ExtScanner, public std::enable_shared_from_this<ExtScannerBySpotlight> {
public:
    ExtScannerBySpotlight();
    void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion) override;
    // The query's.
    bool reportsItemsAfterCompletion() const override { return true; }
    void scanWithCompletion(std::function<void()> completion);
    void findItemsInFolders();
    void findItemsInFolderAtPath(const QString& folder);
    // Main thread; false when there is no query to run.
    bool findItemsUsingSpotlight();
    QStringList buildSearchFolders() const;
    // Any thread: the paths that still exist and the group takes; whether
    // any of the items made carries a bundle identifier.
    bool createItemsWithPathsBySpotlight(const QStringList& paths);

    std::shared_ptr<ExtScannerBySpotlightDelegate> spotlightSearchDelegate() const;
    void setSpotlightSearchDelegate(const std::shared_ptr<ExtScannerBySpotlightDelegate>& delegate);

private:
    // Any thread, after the query's items: the delegate hears of it on the
    // main queue, after them, and before that here whether none of them
    // carries a bundle identifier.
    void tellReportedItemsAfterCompletion(bool carryBundleIDs);

    // The fast look, then the making of the query's items.
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    mutable std::mutex m_lock; // guards the search delegate
    std::weak_ptr<ExtScannerDelegate> m_delegate;
    // Weakly: the group holds its scanner.
    std::weak_ptr<ExtScannerBySpotlightDelegate> m_spotlightSearchDelegate;
};
