#pragma once

#include <cstddef>
#include <functional>

namespace Platform {

// Runs work(slice) for every slice from 0 to slices - 1 on up to `threads`
// threads: the caller's and the global queue's. Every thread, the caller's
// too, takes the next slice nobody took yet, so slices that wait for a busy
// pool are done by the caller. Returns when every slice is done, without
// waiting for a helper the pool has not started by then. Work given to a
// pool thread must not itself wait for the pool.
void performInSlices(std::size_t slices, std::size_t threads, const std::function<void(std::size_t slice)>& work);

} // namespace Platform
