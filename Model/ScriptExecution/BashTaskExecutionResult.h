#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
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
    // The end of what the script printed (at most kKeptOutputSize bytes), as
    // it was written, whatever its encoding: for the log.
    QByteArray output;

    BashTaskExecutionResult() = default;
    BashTaskExecutionResult(bool performed, bool timedOutFirst, std::optional<QList<Platform::Error>> reported)
        : taskPerformed(performed)
        , timedOut(timedOutFirst)
        , errors(std::move(reported))
    {
    }

    // Ran to its end and reported no error: what callers count as done.
    bool isSuccess() const { return taskPerformed && !timedOut && !errors; }

    // The errors of the records the run marked with its marker in the
    // output file, in file order (see ErrorRecordReader), or none when the
    // file cannot be read (missing, not a regular file) or holds no record.
    // The file is read once, in pieces, whatever its size and encoding;
    // `end`, when given, receives its last kKeptOutputSize bytes.
    static std::optional<QList<Platform::Error>> errorsFromOutputFile(
        const QString& path, const QByteArray& marker, QByteArray* end = nullptr);
    // The same for output already read.
    static std::optional<QList<Platform::Error>> errorsFromOutput(const QByteArray& output, const QByteArray& marker);
    // The error of the exit status the script's end wrote into its status
    // file: none for 0, "The script ended with status N." for another, and
    // an error too when the file is missing or holds no status (the script
    // did not reach its end).
    static std::optional<Platform::Error> errorOfExitStatusFile(const QString& path);

    static constexpr qsizetype kKeptOutputSize = 64 * 1024;
};
