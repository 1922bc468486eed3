#include "Model/ScriptExecution/BashTaskExecutionResult.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringView>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

std::vector<QStringView> splitLines(const QString& text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isNewline(text.at(i))) {
            lines.push_back(QStringView(text).mid(start, i - start));
            start = i + 1;
        }
    }
    lines.push_back(QStringView(text).mid(start));
    return lines;
}

bool isDecimal(QStringView text)
{
    qsizetype i = 0;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-'))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    }
    return true;
}

// The record's number when the line is a valid record line.
std::optional<qint64> recordNumber(QStringView line)
{
    if (!line.startsWith(u"TQERROR;"))
        return std::nullopt;
    std::vector<QStringView> pieces;
    for (QStringView piece : line.tokenize(u';', Qt::SkipEmptyParts)) {
        pieces.push_back(piece);
        if (pieces.size() > 3)
            return std::nullopt;
    }
    if (pieces.size() != 3 || pieces[1] != u"1" || !isDecimal(pieces[2]))
        return std::nullopt;
    bool ok = false;
    QStringView number = pieces[2];
    if (number.front() == u'+')
        number = number.mid(1);
    const qint64 value = number.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

std::optional<QList<Platform::Error>> BashTaskExecutionResult::errorsFromOutput(const QString& text)
{
    const std::vector<QStringView> lines = splitLines(text);
    const qsizetype count = qsizetype(lines.size());
    // Where each record's message ends, found in one pass from the back.
    std::vector<qsizetype> nextEnd(size_t(count) + 1, count);
    for (qsizetype i = count - 1; i >= 0; --i)
        nextEnd[size_t(i)] = lines[size_t(i)] == u"TQERROREND" ? i : nextEnd[size_t(i) + 1];

    QList<Platform::Error> errors;
    for (qsizetype i = 0; i < count && errors.size() < kMaxRecords; ++i) {
        const std::optional<qint64> number = recordNumber(lines[size_t(i)]);
        if (!number)
            continue;
        QString message;
        for (qsizetype j = i + 1; j < nextEnd[size_t(i) + 1] && message.size() <= kMaxMessageLength; ++j) {
            if (!message.isEmpty())
                message += QLatin1Char('\n');
            message += lines[size_t(j)];
        }
        message.truncate(kMaxMessageLength);
        errors << Platform::Error(ErrorDomain, *number, { { Platform::Error::LocalizedDescriptionKey, message } });
    }
    return errors.isEmpty() ? std::nullopt : std::optional<QList<Platform::Error>>(errors);
}

std::optional<QList<Platform::Error>> BashTaskExecutionResult::errorsFromOutputFile(const QString& path)
{
    // Only a regular file is read: a pipe put in its place must not block.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    QByteArray bytes;
    bool readable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxOutputFileSize;
    while (readable) {
        char buffer[65536];
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            readable = got == 0;
            break;
        }
        bytes.append(buffer, qsizetype(got));
        readable = bytes.size() <= kMaxOutputFileSize;
    }
    close(fd);
    if (!readable)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return errorsFromOutput(text);
}
