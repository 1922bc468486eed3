/*
 * Scales durations by one process-wide atomic factor, taking negative values as zero; with a
 * factor of 0.5, 0.25 s gives 125 ms.
 */
#include "Platform/UI/AnimationDuration.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Platform {

namespace {
std::atomic<double> g_factor { 1.0 };
}

double AnimationDuration::factor()
{
    return g_factor.load();
}

void AnimationDuration::setFactor(double factor)
{
    g_factor.store(std::max(0.0, factor));
}

int AnimationDuration::milliseconds(double seconds)
{
    return int(std::lround(std::max(0.0, seconds) * factor() * 1000.0));
}

} // namespace Platform
