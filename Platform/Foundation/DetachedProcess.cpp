#include "Platform/Foundation/DetachedProcess.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

bool fail(Error* error, int err, const QString& path)
{
    if (error)
        *error = Error::posix(err, path);
    return false;
}

// Writes all of the buffer, or nothing more once the pipe is gone.
void writeAll(int fd, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = write(fd, bytes, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        bytes += put;
        size -= size_t(put);
    }
}

// Reads up to size bytes, until the pipe's end; the count read.
ssize_t readAll(int fd, void* data, size_t size)
{
    char* bytes = static_cast<char*>(data);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return ssize_t(got);
}

// In the grandchild: only async-signal-safe calls until exec. Reports the
// errno of a failed step through the pipe.
[[noreturn]] void execDetached(char* const* argv, int output, int report)
{
    setsid();
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (input < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0 || dup2(output, 2) < 0) {
        const int err = errno;
        writeAll(report, &err, sizeof(err));
        _exit(127);
    }
    execv(argv[0], argv);
    const int err = errno;
    writeAll(report, &err, sizeof(err));
    _exit(127);
}

} // namespace

std::optional<ProcessRecord> DetachedProcess::start(
    const QStringList& arguments, const QString& outputPath, Error* error)
{
    if (arguments.isEmpty() || !arguments.first().startsWith(QLatin1Char('/'))) {
        fail(error, EINVAL, arguments.value(0));
        return std::nullopt;
    }
    std::vector<QByteArray> encoded;
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const int output
        = open(QFile::encodeName(outputPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (output < 0) {
        fail(error, errno, outputPath);
        return std::nullopt;
    }
    // Two pipes: the middle process reports the program's pid, the program
    // an errno of a failed start. On one pipe the program's report may come
    // first, and the two would be read as each other.
    int pidFds[2];
    int errorFds[2];
    if (pipe2(pidFds, O_CLOEXEC) != 0) {
        fail(error, errno, arguments.first());
        close(output);
        return std::nullopt;
    }
    if (pipe2(errorFds, O_CLOEXEC) != 0) {
        fail(error, errno, arguments.first());
        close(output);
        close(pidFds[0]);
        close(pidFds[1]);
        return std::nullopt;
    }
    // The middle process only forks again and ends, so that the program is
    // nobody's child here.
    const pid_t middle = fork();
    if (middle == 0) {
        close(pidFds[0]);
        close(errorFds[0]);
        const pid_t grandchild = fork();
        if (grandchild == 0)
            execDetached(argv.data(), output, errorFds[1]);
        writeAll(pidFds[1], &grandchild, sizeof(grandchild));
        _exit(grandchild > 0 ? 0 : 1);
    }
    close(output);
    close(pidFds[1]);
    close(errorFds[1]);
    if (middle < 0) {
        fail(error, errno, arguments.first());
        close(pidFds[0]);
        close(errorFds[0]);
        return std::nullopt;
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) { }
    pid_t pid = -1;
    int execError = 0;
    const ssize_t gotPid = readAll(pidFds[0], &pid, sizeof(pid));
    // The error pipe closes at exec; an errno before that means no program runs.
    const ssize_t gotError = readAll(errorFds[0], &execError, sizeof(execError));
    close(pidFds[0]);
    close(errorFds[0]);
    if (gotPid != ssize_t(sizeof(pid)) || pid <= 0) {
        fail(error, EAGAIN, arguments.first());
        return std::nullopt;
    }
    if (gotError == ssize_t(sizeof(execError))) {
        fail(error, execError, arguments.first());
        return std::nullopt;
    }
    ProcessRecord record;
    record.pid = pid;
    if (const std::optional<ProcessRecord> running = ProcessList::recordOfProcess(pid))
        record = *running;
    return record;
}

} // namespace Platform
