#pragma once

namespace Platform {

// The most threads the concurrent queues' shared pool runs at once. The
// pool takes its blocks in the order they were queued.
constexpr int kConcurrentPoolThreads = 64;

} // namespace Platform
