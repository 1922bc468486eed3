#pragma once

#include <functional>

namespace Platform {

// Runs the main thread's event loop from code that has no loop of its own
// (tests, modal waits that must keep the main queue alive).
class RunLoop {
public:
    // Processes main-queue work until the condition holds or the time is up;
    // answers whether the condition held.
    static bool runUntil(const std::function<bool()>& condition, double timeoutSeconds);
    // Processes main-queue work for the given time.
    static void runFor(double seconds);
};

} // namespace Platform
