#pragma once

#include "Platform/AppleScript/AppleEventDescriptor.h"
#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {

// Runs a script handler from the user's Application Scripts folder. The
// Mac sends the handler a subroutine event; here the handler file is a
// program of ours, started with the handler's list of texts as its
// arguments, and what it prints is the reply.
class UserAppleScriptTask {
public:
    using Completion = std::function<void(std::optional<AppleEventDescriptor> reply, std::optional<Error> error)>;

    // A task for an executable regular file (not a link); none with the
    // error otherwise.
    static std::shared_ptr<UserAppleScriptTask> create(const QString& scriptPath, Error* error = nullptr);

    const QString& scriptPath() const { return m_scriptPath; }

    // Calls the handler on a thread of its own and returns at once. The
    // completion runs once, on that thread: the reply, or the error of a
    // handler that failed (a non-zero status, no such handler).
    void executeWithHandler(const QString& handlerName, const QStringList& arguments, Completion completion) const;

    // The only handler the program's scripts have.
    static inline const QString ActionHandler = QStringLiteral("action");

private:
    explicit UserAppleScriptTask(QString scriptPath)
        : m_scriptPath(std::move(scriptPath))
    {
    }

    QString m_scriptPath;
};

} // namespace Platform
