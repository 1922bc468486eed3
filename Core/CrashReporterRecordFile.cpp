/*
 * Writes the crash record of this process through a descriptor and a header kept in file-wide
 * globals. A previous run's record has to be read with readPendingRecord before prepare, which
 * truncates the same file. On a crash the caller first wins claimRecord, then calls
 * writeSignalRecord or writeRecord, while other crashing threads can hold on in waitForRecord. The
 * atomic state ties these together: it goes from NoRecord to Writing to Written, and only
 * closeForTesting sets it back.
 */
#include "Core/CrashReporterRecordFile.h"

#include "Core/CrashReporterRecord.h"
#include "Core/PathsGenerator.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Half of SignalSafeText's 4096 bytes, so a full header still leaves 2048 for the lines composed
// in the handler.
constexpr std::size_t kHeaderCapacity = 2048;
constexpr int kMaxFrames = 128;

int g_fd = -1;
char g_header[kHeaderCapacity];
std::size_t g_headerLength = 0;
pid_t g_mainThreadId = 0;

enum RecordState : int { NoRecord = 0, Writing = 1, Written = 2 };
std::atomic<int> g_state { NoRecord };
static_assert(std::atomic<int>::is_always_lock_free, "used from signal handlers");

// On Linux the main thread's id equals the process id, which is why prepare can keep getpid() for
// the comparison in the handler.
pid_t currentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

// Writes all bytes, resuming after interruptions; gives up on any error
// (a full disk, EPIPE and the like), since nothing can be reported then.
void writeAll(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        bytes += written;
        length -= std::size_t(written);
    }
}

// A fixed buffer for composing text inside a signal handler.
class SignalSafeText {
public:
    void append(const char* text)
    {
        while (*text && m_length < sizeof(m_buffer))
            m_buffer[m_length++] = *text++;
    }
    void append(const char* bytes, std::size_t length)
    {
        for (std::size_t i = 0; i < length && m_length < sizeof(m_buffer); ++i)
            m_buffer[m_length++] = bytes[i];
    }
    // Digits come out lowest first and are then appended backwards: -305 is stored as 5, 0, 3 and
    // written as -305. Subtracting from zero in unsigned arithmetic also covers the most negative
    // value, whose positive counterpart does not fit in long long.
    void appendNumber(long long value)
    {
        char digits[24];
        int count = 0;
        unsigned long long magnitude = value < 0 ? 0ull - (unsigned long long)value : (unsigned long long)value;
        do {
            digits[count++] = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
        if (value < 0)
            append("-");
        while (count > 0)
            append(&digits[--count], 1);
    }
    void flush(int fd)
    {
        writeAll(fd, m_buffer, m_length);
        m_length = 0;
    }

private:
    // Part of the object, so composing needs no allocation; text that does not fit is dropped.
    char m_buffer[4096];
    std::size_t m_length = 0;
};

const char* signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGQUIT:
        return "SIGQUIT";
    case SIGILL:
        return "SIGILL";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGABRT:
        return "SIGABRT";
    case SIGFPE:
        return "SIGFPE";
    case SIGBUS:
        return "SIGBUS";
    case SIGSEGV:
        return "SIGSEGV";
    case SIGSYS:
        return "SIGSYS";
    case SIGPIPE:
        return "SIGPIPE";
    case SIGALRM:
        return "SIGALRM";
    case SIGXCPU:
        return "SIGXCPU";
    case SIGXFSZ:
        return "SIGXFSZ";
    default:
        return "signal";
    }
}

} // namespace

QString CrashReporterRecordFile::defaultPath()
{
    const QString folder
        = PathsGenerator::GetInstance().buildFolderInApplicationSupportWithName(QStringLiteral("Crashes"));
    if (folder.isNull())
        return {};
    return PathsGenerator::joinPath(folder, QStringLiteral("LastCrash.txt"));
}

// A missing file gives empty bytes, which CrashReporterRecord::fromText refuses like any other
// text that is not a record.
QByteArray CrashReporterRecordFile::readPendingRecord(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // A record is a few kilobytes; a larger file is not ours to mail.
    return file.read(1 << 20);
}

bool CrashReporterRecordFile::prepare(const QString& path, const QByteArray& header)
{
    g_mainThreadId = getpid();
    g_headerLength = std::min<std::size_t>(std::size_t(header.size()), kHeaderCapacity);
    std::memcpy(g_header, header.constData(), g_headerLength);
    // The first backtrace loads the unwinder; a signal handler must not be
    // the one that does.
    void* frames[4];
    backtrace(frames, 4);
    // A second call keeps the file that is already open, with whatever it holds, and only replaces
    // the header.
    if (g_fd >= 0 || path.isEmpty())
        return g_fd >= 0;
    g_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return g_fd >= 0;
}

void CrashReporterRecordFile::closeForTesting()
{
    if (g_fd >= 0)
        ::close(g_fd);
    g_fd = -1;
    g_state = NoRecord;
}

QByteArray CrashReporterRecordFile::header()
{
    return QByteArray(g_header, qsizetype(g_headerLength));
}

bool CrashReporterRecordFile::claimRecord()
{
    int expected = NoRecord;
    // Compares and exchanges in one step, so of two threads crashing together just one sees
    // NoRecord and gets true.
    return g_state.compare_exchange_strong(expected, Writing);
}

// Needs a won claimRecord first. Without signal details, the code, errno and status are written as
// 0.
void CrashReporterRecordFile::writeSignalRecord(int signalNumber, const siginfo_t* info)
{
    if (g_fd >= 0) {
        SignalSafeText text;
        text.append(g_header, g_headerLength);
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        text.append(CrashReporterRecord::CrashTimePrefix);
        text.appendNumber(now.tv_sec);
        timespec uptime {};
        clock_gettime(CLOCK_BOOTTIME, &uptime);
        text.append("\nSystem Uptime(s): ");
        text.appendNumber(uptime.tv_sec);
        text.append("\nClass Name: ");
        text.append(signalName(signalNumber));
        text.append("\nThread: ");
        const pid_t thread = currentThreadId();
        text.appendNumber(thread);
        if (thread == g_mainThreadId)
            text.append(" (main thread)");
        text.append("\n\nSignal error. Code ");
        text.appendNumber(info ? info->si_code : 0);
        text.append(", errno ");
        text.appendNumber(info ? info->si_errno : 0);
        text.append(", signo ");
        text.appendNumber(signalNumber);
        text.append(", status ");
        text.appendNumber(info ? info->si_status : 0);
        text.append("\n\nThreads: \n\n");
        // Written out before the backtrace is taken, so the signal lines are already in the file
        // should walking the stack crash again.
        text.flush(g_fd);
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        backtrace_symbols_fd(frames, count, g_fd);
        fsync(g_fd);
    }
    // Set even without an open file, so that threads in waitForRecord stop waiting.
    g_state.store(Written);
}

void CrashReporterRecordFile::writeRecord(const QByteArray& text)
{
    if (g_fd >= 0) {
        writeAll(g_fd, text.constData(), std::size_t(text.size()));
        fsync(g_fd);
    }
    g_state.store(Written);
}

void CrashReporterRecordFile::waitForRecord()
{
    // At most about two seconds: a writer that hangs must not keep a crashed
    // process alive.
    for (int i = 0; i < 200 && g_state.load() == Writing; ++i) {
        // Ten milliseconds, so 200 rounds make the two seconds.
        const timespec pause { 0, 10 * 1000 * 1000 };
        nanosleep(&pause, nullptr);
    }
}

void CrashReporterRecordFile::consumeRecord()
{
    if (g_fd >= 0) {
        // Truncating does not move the write position; without going back to the start, a later
        // record would be preceded by zero bytes.
        if (ftruncate(g_fd, 0) == 0)
            lseek(g_fd, 0, SEEK_SET);
    }
}

// Builds a QString and so allocates, which rules it out inside a signal handler; writeSignalRecord
// composes the same text itself.
QString CrashReporterRecordFile::threadDescription()
{
    const pid_t thread = currentThreadId();
    QString description = QString::number(thread);
    if (thread == getpid())
        description += QStringLiteral(" (main thread)");
    return description;
}
