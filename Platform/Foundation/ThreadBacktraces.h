#pragma once

#include <QString>

namespace Platform {

// The backtraces of the process's threads, for crash reports. Not for a
// signal handler: it reads /proc and asks each thread, by a signal of its
// own, to take its frames.
class ThreadBacktraces {
public:
    // Every thread but the calling one, in the order of their ids: a line
    // "Thread <id> "<name>":" and the thread's frames, one per line, then a
    // blank line. A thread that does not answer within a short time (it
    // blocks the signal, or is stopped) is listed with "(no frames)". The
    // whole collection waits about a second at most.
    static QString otherThreads();
};

} // namespace Platform
