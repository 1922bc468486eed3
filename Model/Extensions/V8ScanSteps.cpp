/*
 * Runs steps in parallel but tells their reports in step order. Each finished report is parked in
 * m_done; run and startTelling both let tellReadyLocked move m_next over the reports that are
 * ready, so either may be called first. The mutex guards this shared state.
 */
#include "Model/Extensions/V8ScanSteps.h"

#include "Platform/Dispatch/Slices.h"

#include <utility>

void V8ScanSteps::run(const std::vector<Step>& steps, std::size_t threads)
{
    {
        const std::lock_guard lock(m_mutex);
        m_done.resize(steps.size());
    }
    Platform::performInSlices(steps.size(), threads, [&](std::size_t index) {
        V8ScanReport report;
        steps[index](report);
        std::function<void()> whenAllTold;
        {
            const std::lock_guard lock(m_mutex);
            m_done[index] = std::move(report);
            whenAllTold = tellReadyLocked();
        }
        if (whenAllTold)
            whenAllTold();
    });
    std::function<void()> whenAllTold;
    {
        const std::lock_guard lock(m_mutex);
        m_ran = true;
        whenAllTold = tellReadyLocked();
    }
    if (whenAllTold)
        whenAllTold();
}

void V8ScanSteps::startTelling(std::function<void()> whenAllTold)
{
    std::function<void()> now;
    {
        const std::lock_guard lock(m_mutex);
        m_telling = true;
        m_whenAllTold = std::move(whenAllTold);
        now = tellReadyLocked();
    }
    if (now)
        now();
}

std::function<void()> V8ScanSteps::tellReadyLocked()
{
    if (!m_telling)
        return {};
    // Stops at the first gap: if step 2 ends before step 1, its report waits until step 1 has
    // told. The found callback runs under the lock here, so it must not call back into this
    // object.
    for (; m_next < m_done.size() && m_done[m_next]; ++m_next) {
        m_done[m_next]->tell(m_found);
        m_done[m_next].reset();
    }
    if (!m_ran || m_next < m_done.size())
        return {};
    return std::exchange(m_whenAllTold, nullptr);
}
