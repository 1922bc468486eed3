#include "Platform/Dispatch/Slices.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Platform {

namespace {

// What the caller and its helpers share. A helper that starts after the
// last slice was taken finds none and leaves at once, touching nothing but
// the counter (which outlives the call for it): the caller waits for the
// slices, not for helpers the pool has not started yet.
struct SliceState {
    explicit SliceState(const std::function<void(std::size_t slice)>& work, std::size_t slices)
        : work(work)
        , slices(slices)
    {
    }
    // Used only for a slice taken, so only while the caller waits.
    const std::function<void(std::size_t slice)>& work;
    const std::size_t slices;
    std::atomic<std::size_t> next { 0 };
    std::mutex mutex;
    std::condition_variable allDone;
    std::size_t done = 0; // under the mutex

    void takeSlices()
    {
        std::size_t mine = 0;
        for (std::size_t slice = next++; slice < slices; slice = next++) {
            work(slice);
            ++mine;
        }
        if (mine == 0)
            return;
        std::lock_guard lock(mutex);
        done += mine;
        if (done == slices)
            allDone.notify_all();
    }
};

} // namespace

void performInSlices(std::size_t slices, std::size_t threads, const std::function<void(std::size_t slice)>& work)
{
    if (slices == 0)
        return;
    const auto state = std::make_shared<SliceState>(work, slices);
    for (std::size_t helper = 1; helper < std::min(slices, threads); ++helper)
        DispatchQueue::global()->async([state] { state->takeSlices(); });
    state->takeSlices();
    std::unique_lock lock(state->mutex);
    state->allDone.wait(lock, [&] { return state->done == slices; });
}

} // namespace Platform
