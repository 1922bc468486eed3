#include "Model/AppDependenciesSearch/ScanDisposal.h"

#include "Platform/Dispatch/DispatchGroup.h"

namespace {

Platform::DispatchGroup& pending()
{
    // Never destroyed, like the process-wide queues: the process may exit
    // while something is still being taken apart.
    static auto* group = new Platform::DispatchGroup;
    return *group;
}

} // namespace

void ScanDisposal::dispose(const std::shared_ptr<Platform::DispatchQueue>& queue, std::shared_ptr<void> held)
{
    if (!queue || !held)
        return;
    pending().enter();
    queue->async([held = std::move(held)]() mutable {
        held.reset();
        pending().leave();
    });
}

void ScanDisposal::waitUntilDisposed()
{
    pending().wait();
}
