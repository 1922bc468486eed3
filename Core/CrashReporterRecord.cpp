/*
 * Turns a crash into plain text lines and reads such text back into a record. exceptionRecordText
 * writes the layout, fromText accepts only text that has its key lines, and
 * recordStringWithCrashesCount swaps the recorded moment for readable lines. Writing and parsing
 * share the prefixes, so after a change to one of them, records already on disk are no longer
 * accepted.
 */
#include "Core/CrashReporterRecord.h"

#include <QStringList>

#include <ctime>

namespace {
const QString kBundleIdentifierPrefix = QStringLiteral("Bundle Identifier: ");
const QString kExceptionReasonPrefix = QStringLiteral("Exception Reason: ");
// Must match the start of the signal line that CrashReporterRecordFile::writeSignalRecord spells
// out itself.
const QString kSignalPrefix = QStringLiteral("Signal error. ");
} // namespace

std::optional<CrashReporterRecord> CrashReporterRecord::fromText(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (!text.startsWith(kBundleIdentifierPrefix))
        return std::nullopt;
    const QString timePrefix = QString::fromLatin1(CrashTimePrefix);
    const qsizetype timeAt = text.indexOf(QLatin1Char('\n') + timePrefix);
    if (timeAt < 0)
        return std::nullopt;
    const qsizetype valueAt = timeAt + 1 + timePrefix.size();
    // A record cut off inside the time line has no line break here and is refused, so a partial
    // number is not taken for the moment.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), valueAt);
    if (lineEnd < 0)
        return std::nullopt;
    bool isNumber = false;
    const qint64 seconds = text.mid(valueAt, lineEnd - valueAt).toLongLong(&isNumber);
    const bool isException = text.contains(QLatin1Char('\n') + kExceptionReasonPrefix);
    if (!isNumber || (!isException && !text.contains(QLatin1Char('\n') + kSignalPrefix)))
        return std::nullopt;

    CrashReporterRecord record;
    record.m_text = text;
    record.m_crashDate = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    record.m_isException = isException;
    return record;
}

// The header must end with a line break, or fromText will not find the time line.
QByteArray CrashReporterRecord::exceptionRecordText(const QByteArray& header, const QString& className,
    const QString& reason, const QString& threadDescription, const QString& backtrace, const QString& otherThreads)
{
    QByteArray text = header;
    text += CrashTimePrefix + QByteArray::number(QDateTime::currentSecsSinceEpoch()) + '\n';
    timespec uptime {};
    clock_gettime(CLOCK_BOOTTIME, &uptime);
    text += "System Uptime(s): " + QByteArray::number(qint64(uptime.tv_sec)) + '\n';
    text += "Class Name: " + className.toUtf8() + '\n';
    text += "Thread: " + threadDescription.toUtf8() + "\n\n";
    text += kExceptionReasonPrefix.toUtf8() + reason.toUtf8() + "\n\n";
    QString frames = backtrace;
    while (frames.endsWith(QLatin1Char('\n')))
        frames.chop(1);
    text += frames.toUtf8();
    text += "\n\nOther threads: \n\n" + otherThreads.toUtf8();
    return text;
}

QString CrashReporterRecord::recordStringWithCrashesCount(qint64 crashesCount) const
{
    const QString timePrefix = QString::fromLatin1(CrashTimePrefix);
    // fromText made sure that both searches succeed. With the line break before the time line at
    // 20 and the one after it at 34, characters 21 to 34 are replaced, line break included.
    const qsizetype lineStart = m_text.indexOf(QLatin1Char('\n') + timePrefix) + 1;
    const qsizetype lineEnd = m_text.indexOf(QLatin1Char('\n'), lineStart) + 1;
    const QString replacement = QStringLiteral("Crashes Count: %1\nDate: %2\n")
                                    .arg(crashesCount)
                                    .arg(m_crashDate.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")));
    return m_text.left(lineStart) + replacement + m_text.mid(lineEnd);
}
