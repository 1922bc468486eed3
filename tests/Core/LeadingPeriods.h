#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

#include <vector>

// Checks request and run times (ms on one monotonic clock) against the rule
// of a leading coalesced task: the first request of a period fixes its run
// `delayMs` later, every request before that run belongs to the period, and
// each period runs exactly once. Holds however late a loaded machine makes
// the requests or the runs, so timing tests need not be skipped.
inline void expectLeadingPeriods(const std::vector<qint64>& requests, const std::vector<qint64>& runs, qint64 delayMs)
{
    size_t next = 0;
    size_t period = 0;
    while (next < requests.size()) {
        ASSERT_LT(period, runs.size()) << "no run for the period starting at " << requests[next] << " ms";
        const qint64 run = runs[period];
        // 1 ms of slack for the rounding of the clocks.
        EXPECT_GE(run - requests[next], delayMs - 1) << "period " << period << " ran early";
        while (next < requests.size() && requests[next] < run)
            ++next;
        ++period;
    }
    EXPECT_EQ(runs.size(), period) << "runs beyond one per period";
}
