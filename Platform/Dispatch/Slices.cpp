#include "Platform/Dispatch/Slices.h"

#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace Platform {

void performInSlices(std::size_t slices, std::size_t threads, const std::function<void(std::size_t slice)>& work)
{
    if (slices == 0)
        return;
    // A helper that starts after the last slice was taken finds none; the
    // counter outlives the call for it.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    const auto takeSlices = [&work, next, slices] {
        for (std::size_t slice = (*next)++; slice < slices; slice = (*next)++)
            work(slice);
    };
    const auto helpers = DispatchGroup::create();
    for (std::size_t helper = 1; helper < std::min(slices, threads); ++helper)
        helpers->async(DispatchQueue::global(), takeSlices);
    takeSlices();
    helpers->wait();
}

} // namespace Platform
