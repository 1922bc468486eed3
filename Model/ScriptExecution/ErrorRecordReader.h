#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Finds the error records of a script's output in one pass over its bytes,
// fed in pieces of any size, keeping no more than one record's message.
//
// A record is a line that starts with the run's marker, followed by
// "TQERROR;1;<number>" (split at ";", empty pieces dropped: exactly
// "TQERROR", "1" and a signed 64-bit decimal), then its message: the lines
// after it up to a line that is the marker followed by "TQERROREND", or up
// to the next record line, or the end; joined by line feeds, leading empty
// lines dropped. Lines end at LF, VT, FF, CR, NEL, U+2028 and U+2029. The
// marker is random for each run and known only to the run's own record
// writers, so nothing the script prints (a file name in a message among
// it) can start or end a record. Bytes that are not UTF-8 are kept as
// replacement characters in a message and cost nothing elsewhere.
class ErrorRecordReader {
public:
    static constexpr int kMaxRecords = 1000;
    static constexpr int kMaxMessageLength = 64 * 1024; // UTF-16 units
    // Longer record lines are no records: the line holds a number only.
    static constexpr int kMaxRecordLineLength = 256;

    // An empty marker finds no record.
    explicit ErrorRecordReader(QByteArray marker);

    void feed(const char* data, qsizetype size);
    // The errors found, in output order; none when there are none.
    std::optional<QList<Platform::Error>> finish();

    // Whether enough records were found: the rest need not be read.
    bool isFull() const { return m_errors.size() >= kMaxRecords; }

private:
    void appendToLine(char byte);
    void endLine();
    void beginRecord(qint64 number);
    void endRecord();
    std::optional<qint64> recordNumber() const;
    bool isEndLine() const;

    const QByteArray m_marker;
    const QByteArray m_endLine;
    // The current line: its first bytes (as many as the current state can
    // use) and its full length.
    QByteArray m_line;
    qsizetype m_lineLength = 0;
    // The bytes of a line break of several bytes, while it is not complete.
    QByteArray m_pendingBreak;

    bool m_inRecord = false;
    qint64 m_number = 0;
    QByteArray m_message;
    bool m_messageFull = false;

    QList<Platform::Error> m_errors;
};
