#pragma once

#include <QFile>

#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a piece of a test in a copy of this process whose memory is limited,
// so that a reader that asks for gigabytes fails there (a failed
// allocation throws) instead of taking the machine's memory.
namespace LimitedMemory {

// Empty when `body` answered true in a copy that may take `headroom` bytes
// more than this process holds; otherwise what went wrong.
inline std::string failureWithin(qint64 headroom, const std::function<bool()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore { 0, 0 };
        setrlimit(RLIMIT_CORE, &noCore);
        QFile statm(QStringLiteral("/proc/self/statm"));
        const qint64 pages = statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
        const rlimit memory { rlim_t(pages * sysconf(_SC_PAGESIZE) + headroom), RLIM_INFINITY };
        if (pages <= 0 || setrlimit(RLIMIT_AS, &memory) != 0)
            _exit(2);
        // The copy never returns into the test.
        try {
            _exit(body() ? 0 : 3);
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return "no copy of the process";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    switch (WEXITSTATUS(status)) {
    case 2:
        return "the limit could not be set";
    case 3:
        return "a wrong answer";
    case 4:
        return "out of memory";
    default:
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
}

} // namespace LimitedMemory
