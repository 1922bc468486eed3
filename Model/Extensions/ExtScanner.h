#pragma once

#include <functional>
#include <memory>

class ExtScannerDelegate;

// Finds the items of one extension group. A scanner reports every item it
// builds to its delegate, from any thread, and calls the completion once,
// on the main thread, when it has reported its last item.
class ExtScanner {
public:
    virtual ~ExtScanner() = default;
    // The delegate is held weakly.
    virtual void startScanWithDelegate(
        const std::shared_ptr<ExtScannerDelegate>& delegate, std::function<void()> completion)
        = 0;
};
