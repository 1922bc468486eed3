#pragma once

#include "Platform/Dispatch/DispatchQueue.h"

#include <memory>

// What a scan lets go of from the one before it (the last separator with its
// trees, the lists' items) is taken apart on queues of its own, since that
// costs as much as a good part of a scan; the new scan's search rules wait
// for it before they read, so that the new trees never live beside the old
// ones and the memory freed is there for them.
class ScanDisposal {
public:
    // Lets go of `held` on `queue`, as its last holder.
    static void dispose(const std::shared_ptr<Platform::DispatchQueue>& queue, std::shared_ptr<void> held);
    // Waits until everything handed over so far is let go of; never called
    // on the main thread.
    static void waitUntilDisposed();
};
