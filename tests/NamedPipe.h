#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe where a reader expects a file, and a time limit for the
// reader: a reader that opens it the usual way waits for a writer for ever.
namespace NamedPipe {

inline bool make(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// While it exists, watches over the readers of a pipe: once the time is up
// it opens the pipe for writing and closes it again, over and over, which
// releases a reader waiting in open(), so that a test that reads on its
// own thread fails instead of hanging.
class Watch {
public:
    Watch(const QString& pipe, std::chrono::milliseconds limit)
        : m_thread([this, path = QFile::encodeName(pipe), limit] {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop) {
                if (std::chrono::steady_clock::now() - start >= limit) {
                    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0) {
                        m_released = true;
                        ::close(fd);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~Watch()
    {
        m_stop = true;
        m_thread.join();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // A reader waited in open() past the limit.
    bool releasedAReader() const { return m_released; }

private:
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_released { false };
    std::thread m_thread;
};

// Runs `read` and answers whether it finished without waiting for a writer
// of the pipe (no reader had to be released after the limit).
inline bool readsWithoutWaiting(
    const QString& pipe, const std::function<void()>& read, std::chrono::milliseconds limit = std::chrono::seconds(2))
{
    Watch watch(pipe, limit);
    read();
    return !watch.releasedAReader();
}

} // namespace NamedPipe
