#pragma once

#include <functional>
#include <memory>

class ExtScannerDelegate;

// Finds the items of one extension group. A scanner reports every item it
// builds to its delegate, from any thread, and calls the completion once,
// on the main thread, when it has reported its last item, but for work that
// goes on after the completion (a walk, a query): a scanner that has such
// work says so, and tells its delegate on the main queue once the last of
// those items was reported (onScannerReportedItemsAfterCompletion).
class ExtScanner {
public:
    virtual ~ExtScanner() = default;
    virtual bool reportsItemsAfterCompletion() const { return false; }
    // The delegate is held weakly.
    virtual void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
        = 0;

protected:
    // From the thread of the last item before the completion: the delegate
    // hears of it there (onScannerWillComplete), then the completion is
    // posted to the main queue.
    static void complete(const std::weak_ptr<ExtScannerDelegate>& delegate, const std::shared_ptr<ExtScanner>& self,
        const std::function<void()>& completion);
    // Any thread, after the last item reported after the completion: the
    // delegate hears of it on the main queue, after those items, and before
    // that here (whether any of them carries a bundle identifier).
    static void tellReportedItemsAfterCompletion(const std::weak_ptr<ExtScannerDelegate>& delegate,
        const std::shared_ptr<ExtScanner>& self, bool carryBundleIDs);
};
