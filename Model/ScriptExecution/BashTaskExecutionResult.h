#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QString>

#include <optional>

// The outcome of one script task.
struct BashTaskExecutionResult {
    // The domain of the errors a script reports in its output.
    static inline const QString ErrorDomain = QStringLiteral("com.oruvex.bashtask");

    bool taskPerformed = false; // the script was run
    bool timedOut = false; // the time-out passed before the script ended
    // What the script reported; none, never an empty list, when nothing.
    std::optional<QList<Platform::Error>> errors;

    BashTaskExecutionResult() = default;
    BashTaskExecutionResult(bool performed, bool timedOutFirst, std::optional<QList<Platform::Error>> reported)
        : taskPerformed(performed)
        , timedOut(timedOutFirst)
        , errors(std::move(reported))
    {
    }

    // Ran to its end and reported no error: what callers count as done.
    bool isSuccess() const { return taskPerformed && !timedOut && !errors; }

    // The errors of every valid record of the output file, in file order,
    // or none when the file cannot be read (missing, not UTF-8, larger than
    // kMaxOutputFileSize) or holds no valid record. A record is a line
    // "TQERROR;1;<number>" (split at ";", empty pieces dropped: exactly
    // "TQERROR", "1" and a signed 64-bit decimal), then its message: the
    // following lines up to a line "TQERROREND" (or the end), joined by line
    // feeds, leading empty lines dropped. Message lines are looked at again
    // as records. At most kMaxRecords errors of at most kMaxMessageLength
    // characters each are made, so hostile output costs bounded time and
    // memory.
    static std::optional<QList<Platform::Error>> errorsFromOutputFile(const QString& path);
    // The same for text already read.
    static std::optional<QList<Platform::Error>> errorsFromOutput(const QString& text);

    static constexpr qint64 kMaxOutputFileSize = 16 * 1024 * 1024;
    static constexpr int kMaxRecords = 1000;
    static constexpr int kMaxMessageLength = 64 * 1024;
};
