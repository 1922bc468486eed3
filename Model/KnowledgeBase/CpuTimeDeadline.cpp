/*
 * Stores an end point on the calling thread's processor clock and compares later readings with it.
 */
#include "Model/KnowledgeBase/CpuTimeDeadline.h"

#include <ctime>

CpuTimeDeadline CpuTimeDeadline::fromNow(qint64 nanoseconds)
{
    CpuTimeDeadline deadline;
    // A negative span counts as 0, which makes the deadline expired at once.
    deadline.m_endNs = threadTimeNs() + qMax<qint64>(nanoseconds, 0);
    return deadline;
}

bool CpuTimeDeadline::hasExpired() const
{
    // A negative end means no deadline.
    return m_endNs >= 0 && threadTimeNs() >= m_endNs;
}

qint64 CpuTimeDeadline::threadTimeNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
