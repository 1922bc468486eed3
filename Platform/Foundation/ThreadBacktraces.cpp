#include "Platform/Foundation/ThreadBacktraces.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

constexpr int kMaxFrames = 64;

// The thread asked for its frames: its id while it may answer, minus its id
// while it writes them, 0 when nobody is asked. A thread that answers after
// the collector gave up finds another id and leaves the frames alone.
std::atomic<pid_t> g_asked { 0 };
std::atomic<bool> g_answered { false };
void* g_frames[kMaxFrames];
int g_frameCount = 0;

pid_t currentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

int framesSignal()
{
    return SIGRTMIN + 7;
}

void onFramesSignal(int, siginfo_t*, void*)
{
    const int savedErrno = errno;
    pid_t self = currentThreadId();
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    if (g_asked.compare_exchange_strong(self, -self)) {
        std::copy(frames, frames + count, g_frames);
        g_frameCount = count;
        g_answered.store(true);
    }
    errno = savedErrno;
}

// Installed once and left in place: a request still pending when the
// collector gave up must find a handler, never the default action (which
// would end the process).
bool installHandler()
{
    static const bool installed = [] {
        void* warmUp[4];
        backtrace(warmUp, 4);
        struct sigaction action { };
        action.sa_sigaction = onFramesSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return sigaction(framesSignal(), &action, nullptr) == 0;
    }();
    return installed;
}

std::vector<pid_t> threadIds()
{
    std::vector<pid_t> ids;
    const QStringList names = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const pid_t id = pid_t(name.toInt(&ok));
        if (ok)
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString threadName(pid_t id)
{
    QFile file(QStringLiteral("/proc/self/task/%1/comm").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString symbolsText(void* const* frames, int count)
{
    QString text;
    char** symbols = backtrace_symbols(frames, count);
    for (int i = 0; symbols && i < count; ++i)
        text += QString::fromUtf8(symbols[i]) + QLatin1Char('\n');
    std::free(symbols);
    return text;
}

double secondsSince(const timespec& start)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
}

constexpr double kWaitPerThread = 0.1;
constexpr double kWaitInAll = 1.0;

// Asks one thread for its frames, waiting a little, and never beyond the
// collection's deadline.
QString framesOf(pid_t id, const timespec& collectionStart)
{
    g_answered.store(false);
    g_asked.store(id);
    timespec asked {};
    clock_gettime(CLOCK_MONOTONIC, &asked);
    if (syscall(SYS_tgkill, getpid(), id, framesSignal()) == 0) {
        while (
            !g_answered.load() && secondsSince(asked) < kWaitPerThread && secondsSince(collectionStart) < kWaitInAll) {
            const timespec pause { 0, 1000 * 1000 };
            nanosleep(&pause, nullptr);
        }
    }
    pid_t expected = id;
    if (g_asked.compare_exchange_strong(expected, 0))
        return QStringLiteral("(no frames)\n");
    // The thread claimed the answer: it finishes copying in moments.
    while (!g_answered.load())
        sched_yield();
    g_asked.store(0);
    return symbolsText(g_frames, g_frameCount);
}

} // namespace

QString ThreadBacktraces::otherThreads()
{
    // One collection at a time: the answer slot is shared.
    static std::mutex collecting;
    std::lock_guard lock(collecting);
    const bool canAsk = installHandler();
    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t self = currentThreadId();
    QString text;
    for (const pid_t id : threadIds()) {
        if (id == self)
            continue;
        text += QStringLiteral("Thread %1 \"%2\":\n").arg(id).arg(threadName(id));
        text += canAsk ? framesOf(id, start) : QStringLiteral("(no frames)\n");
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace Platform
