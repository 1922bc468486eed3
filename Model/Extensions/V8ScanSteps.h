#pragma once

#include "Model/Extensions/V8ScanReport.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

// One run of a Chromium-family scan's steps: they run on several threads
// at once, and what each gave is told in the steps' order, once telling
// has started, as soon as every step before it was told. A run may be
// read ahead of its telling (while other browsers are scanned): the
// diagnostic report and the items then come as late, and in the same
// order, as if it had been read then.
class V8ScanSteps {
public:
    using Step = std::function<void(V8ScanReport& report)>;

    explicit V8ScanSteps(V8ScanReport::FoundItem found)
        : m_found(std::move(found))
    {
    }

    // Runs every step on up to `threads` threads, the caller's among them;
    // returns when all of them ran. Once a run.
    void run(const std::vector<Step>& steps, std::size_t threads);
    // Tells what is done and, from now on, what gets done; whenAllTold runs
    // once everything was told, on the thread that told the last of it
    // (this one when that is now). Once a run.
    void startTelling(std::function<void()> whenAllTold);

private:
    // Under the lock: tells the steps that are next in order; gives what is
    // to run, outside the lock, when all is told.
    std::function<void()> tellReadyLocked();

    const V8ScanReport::FoundItem m_found;
    std::mutex m_mutex;
    std::vector<std::optional<V8ScanReport>> m_done;
    std::size_t m_next = 0;
    bool m_ran = false;
    bool m_telling = false;
    std::function<void()> m_whenAllTold;
};
