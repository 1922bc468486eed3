#include "Model/AppDependenciesSearch/DependenciesScanningState.h"

#include <mutex>

namespace {

struct State {
    std::mutex mutex;
    std::function<bool()> handler;
};

State& state()
{
    static State instance;
    return instance;
}

} // namespace

bool DependenciesScanningState::isScanning()
{
    std::function<bool()> handler;
    {
        std::lock_guard lock(state().mutex);
        handler = state().handler;
    }
    // Called outside the lock: the answer may take the owner's own locks.
    return handler ? handler() : false;
}

void DependenciesScanningState::setIsScanningHandler(std::function<bool()> handler)
{
    std::lock_guard lock(state().mutex);
    state().handler = std::move(handler);
}
