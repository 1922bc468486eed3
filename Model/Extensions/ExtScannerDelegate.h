#pragma once

#include <memory>

class ExtScanner;
class GenericExtItem;

// Receives the items of a scanner; any thread.
class ExtScannerDelegate {
public:
    virtual ~ExtScannerDelegate() = default;
    virtual void addItem(const std::shared_ptr<GenericExtItem>& item, const std::shared_ptr<ExtScanner>& scanner) = 0;
    // Main thread: a scanner whose items come after its completion too has
    // reported the last of them.
    virtual void onScannerReportedItemsAfterCompletion(const std::shared_ptr<ExtScanner>& scanner) { (void)scanner; }
    // Any thread, before that: none of the items the scanner reported after
    // its completion carries a bundle identifier, and it reports no more.
    virtual void onScannerKnowsLateItemsCarryNoBundleIDs(const std::shared_ptr<ExtScanner>& scanner) { (void)scanner; }
    // Any thread, before that too, when one of those items may carry one:
    // the scanner reports no more.
    virtual void onScannerReportedLastItem(const std::shared_ptr<ExtScanner>& scanner) { (void)scanner; }
    // The thread of the scanner's last item before its completion, just
    // before the completion is posted to the main queue.
    virtual void onScannerWillComplete(const std::shared_ptr<ExtScanner>& scanner) { (void)scanner; }
};
