/*
 * Turns what an ended script left behind into errors: the marked records in its output and the
 * number in its exit status file. Both file readers go through one opener and close the descriptor
 * themselves, and both record readers feed an ErrorRecordReader and return what its finish()
 * gives. No state is shared between calls.
 */
#include "Model/ScriptExecution/BashTaskExecutionResult.h"

#include "Model/ScriptExecution/ErrorRecordReader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A regular file only, never through a link, and never waiting on a pipe
// put in its place; -1 otherwise.
int openRegularFile(const QString& path, struct stat& st)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    // Checked on the open descriptor rather than on the path, so the file tested is the one read
    // afterwards.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

Platform::Error statusError(qint64 code, const QString& message)
{
    return Platform::Error(
        BashTaskExecutionResult::ErrorDomain, code, { { Platform::Error::LocalizedDescriptionKey, message } });
}

} // namespace

std::optional<QList<Platform::Error>> BashTaskExecutionResult::errorsFromOutput(
    const QByteArray& output, const QByteArray& marker)
{
    ErrorRecordReader reader(marker);
    reader.feed(output.constData(), output.size());
    return reader.finish();
}

std::optional<QList<Platform::Error>> BashTaskExecutionResult::errorsFromOutputFile(
    const QString& path, const QByteArray& marker, QByteArray* end)
{
    struct stat st { };
    const int fd = openRegularFile(path, st);
    if (fd < 0)
        return std::nullopt;
    ErrorRecordReader reader(marker);
    char buffer[65536];
    // Ends at a full reader, the end of the file or a read error; the records fed until then still
    // count.
    while (!reader.isFull()) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        reader.feed(buffer, qsizetype(got));
    }
    // The size is taken again because the file may have grown since it was opened. With 100000
    // bytes, from is 100000 - 65536 = 34464. pread takes its own offset, so it does not matter
    // where the loop stopped.
    if (end && fstat(fd, &st) == 0) {
        const off_t from = st.st_size > kKeptOutputSize ? st.st_size - kKeptOutputSize : 0;
        end->resize(qsizetype(st.st_size - from));
        const ssize_t got = pread(fd, end->data(), size_t(end->size()), from);
        end->resize(got > 0 ? qsizetype(got) : 0);
    }
    close(fd);
    return reader.finish();
}

std::optional<Platform::Error> BashTaskExecutionResult::errorOfExitStatusFile(const QString& path)
{
    struct stat st { };
    const int fd = openRegularFile(path, st);
    char text[32] = {};
    ssize_t got = -1;
    if (fd >= 0) {
        while ((got = read(fd, text, sizeof(text) - 1)) < 0 && errno == EINTR) { }
        close(fd);
    }
    const QByteArray status = got > 0 ? QByteArray(text, qsizetype(got)).trimmed() : QByteArray();
    bool ok = false;
    const int code = status.toInt(&ok);
    // An unopened file, an empty one, text that is no number and a negative number all end here
    // with code -1; "3\n" is trimmed to "3" and goes on.
    if (!ok || code < 0)
        return statusError(-1, QStringLiteral("The script ended without reporting its exit status."));
    if (code == 0)
        return std::nullopt;
    return statusError(code, QStringLiteral("The script ended with status %1.").arg(code));
}
