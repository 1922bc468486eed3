#include "Model/Extensions/ExtScanner.h"

#include "Model/Extensions/ExtScannerDelegate.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace {

// A delegate told from another thread is let go of on the main queue: it
// may be its last owner then, and a group's notifier has a timer of the
// main thread.
void letGoOnMainQueue(std::shared_ptr<ExtScannerDelegate> delegate)
{
    if (delegate && !Platform::DispatchQueue::isMainThread())
        Platform::DispatchQueue::main()->async([delegate = std::move(delegate)] {});
}

} // namespace

void ExtScanner::complete(const std::weak_ptr<ExtScannerDelegate>& delegate, const std::shared_ptr<ExtScanner>& self,
    const std::function<void()>& completion)
{
    std::shared_ptr<ExtScannerDelegate> told = delegate.lock();
    if (told)
        told->onScannerWillComplete(self);
    if (completion)
        Platform::DispatchQueue::main()->async(completion);
    letGoOnMainQueue(std::move(told));
}

void ExtScanner::tellReportedItemsAfterCompletion(
    const std::weak_ptr<ExtScannerDelegate>& delegate, const std::shared_ptr<ExtScanner>& self, bool carryBundleIDs)
{
    std::shared_ptr<ExtScannerDelegate> told = delegate.lock();
    if (told && carryBundleIDs)
        told->onScannerReportedLastItem(self);
    else if (told)
        told->onScannerKnowsLateItemsCarryNoBundleIDs(self);
    Platform::DispatchQueue::main()->async([delegate, self] {
        if (const auto reported = delegate.lock())
            reported->onScannerReportedItemsAfterCompletion(self);
    });
    letGoOnMainQueue(std::move(told));
}
