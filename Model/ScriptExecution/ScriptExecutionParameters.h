#pragma once

#include "Platform/AppleScript/AppleEventDescriptor.h"
#include "Platform/Foundation/Error.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppleScriptsManager2Delegate;

// One run of a shell script file through the packaged handler: the script,
// whether it needs administrator rights, and where its output goes.
struct ScriptExecutionParameters {
    // Whether the handler ran, its reply, and when it failed, why (the
    // handler's error: a refused or missing password among them), when known.
    using Completion = std::function<void(bool success, const std::optional<Platform::AppleEventDescriptor>& reply,
        const std::optional<Platform::Error>& failure)>;

    QString scriptPath;
    bool useAdminPrivileges = false;
    QString outputPath = QStringLiteral("/dev/null");

    ScriptExecutionParameters() = default;
    ScriptExecutionParameters(QString script, bool admin, QString output)
        : scriptPath(std::move(script))
        , useAdminPrivileges(admin)
        , outputPath(std::move(output))
    {
    }

    // The handler's four arguments: the script path, "adm" or "", the
    // message of the administrator prompt and the output path.
    QStringList handlerArguments() const;

    // Runs the script through the handler; the completion receives, on the
    // main queue, whether it was started and the handler's reply (the
    // started process's id and start time).
    void runThroughHandler(const std::shared_ptr<AppleScriptsManager2Delegate>& delegate, Completion completion) const;
};
