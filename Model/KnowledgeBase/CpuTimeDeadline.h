#pragma once

#include <QtGlobal>

// A deadline in the processor time of the calling thread: how much work a
// rule or a search from a downloaded file may make us do. Unlike a deadline
// on the clock it does not pass early on a busy machine, where the thread
// waits for its turn. Made and read on one thread.
class CpuTimeDeadline {
public:
    // Never expires.
    CpuTimeDeadline() = default;
    // Expires once this thread has run `nanoseconds` more.
    static CpuTimeDeadline fromNow(qint64 nanoseconds);

    bool hasExpired() const;

private:
    static qint64 threadTimeNs();

    qint64 m_endNs = -1;
};
