#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/ProcessList.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// Starts a program that outlives its starter: in a session of its own, not
// a child of the caller (it is handed to the sandbox's first process, which
// reaps it), with no input and its output and error output going to one
// file.
class DetachedProcess {
public:
    // arguments[0] is the program (an absolute path). The output file is
    // created (0600) or truncated, never through a symbolic link. The
    // answer names the started process by pid and start time; none with
    // the error when it could not be started. A process that ended at once
    // may have no start time to read: its record then has startTime 0 and
    // names no running process.
    static std::optional<ProcessRecord> start(
        const QStringList& arguments, const QString& outputPath, Error* error = nullptr);
};

} // namespace Platform
