#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// One crash as the record file keeps it: the lines written when the crash
// happened, with the moment as seconds since the epoch. The lines that
// depend on the reporting run (the crash count, the formatted date) are
// added when the report is composed.
class CrashReporterRecord {
public:
    // None for a text that is not a crash record (empty, cut short, foreign).
    static std::optional<CrashReporterRecord> fromText(const QByteArray& text);

    // The record of an uncaught exception, written outside a signal handler:
    // the frames at the throw point, then the other threads under "Other
    // threads:".
    static QByteArray exceptionRecordText(const QByteArray& header, const QString& className, const QString& reason,
        const QString& threadDescription, const QString& backtrace, const QString& otherThreads);

    const QDateTime& crashDate() const { return m_crashDate; }
    bool isException() const { return m_isException; }
    const QString& text() const { return m_text; }

    // The crash record of the report: the recorded lines with "Crashes
    // Count" and "Date" in place of the recorded moment.
    QString recordStringWithCrashesCount(qint64 crashesCount) const;

    static constexpr const char* CrashTimePrefix = "Crash Time: ";

private:
    QString m_text;
    QDateTime m_crashDate;
    bool m_isException = false;
};
