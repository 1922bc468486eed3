/*
 * Checks that a script file can be run, then runs it as a child process and turns its exit status
 * and output into a reply or an error. The creating function does the check once, before any task
 * exists. A call copies the path, handler name and arguments into a detached thread, so the task
 * may be destroyed while its handler still runs.
 */
#include "Platform/AppleScript/UserAppleScriptTask.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Platform {

namespace {

// The error the Mac gives for a handler that failed.
constexpr qint64 kHandlerFailed = -10000;

Error handlerError(const QString& message)
{
    return Error(
        QStringLiteral("NSOSStatusErrorDomain"), kHandlerFailed, { { Error::LocalizedDescriptionKey, message } });
}

} // namespace

std::shared_ptr<UserAppleScriptTask> UserAppleScriptTask::create(const QString& scriptPath, Error* error)
{
    struct stat st { };
    const QByteArray native = QFile::encodeName(scriptPath);
    int err = 0;
    // lstat does not follow links, so a symbolic link fails the regular-file test and gives
    // ENOEXEC, even when its target could run.
    if (lstat(native.constData(), &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = ENOEXEC;
    else if (access(native.constData(), X_OK) != 0)
        err = errno;
    if (err != 0) {
        if (error)
            *error = Error::posix(err, scriptPath);
        return nullptr;
    }
    return std::shared_ptr<UserAppleScriptTask>(new UserAppleScriptTask(scriptPath));
}

void UserAppleScriptTask::executeWithHandler(
    const QString& handlerName, const QStringList& arguments, Completion completion) const
{
    const QString program = m_scriptPath;
    std::thread([program, handlerName, arguments, completion = std::move(completion)] {
        if (handlerName != ActionHandler) {
            if (completion)
                completion(std::nullopt, handlerError(QStringLiteral("No handler named %1.").arg(handlerName)));
            return;
        }
        QProcess handler;
        handler.setProcessChannelMode(QProcess::SeparateChannels);
        handler.start(program, arguments);
        // A handler that reads its input gets end of file instead of waiting for ever.
        handler.closeWriteChannel();
        // The administrator prompt may be answered late: no time limit.
        const bool ran = handler.waitForStarted(-1) && handler.waitForFinished(-1);
        const QByteArray reply = handler.readAllStandardOutput();
        if (!completion)
            return;
        // A failed start, a crash and a non-zero status all end here; the message is the handler's
        // trimmed error output, empty if it wrote none.
        if (!ran || handler.exitStatus() != QProcess::NormalExit || handler.exitCode() != 0)
            return completion(std::nullopt, handlerError(QString::fromUtf8(handler.readAllStandardError()).trimmed()));
        completion(AppleEventDescriptor(QString::fromUtf8(reply).trimmed()), std::nullopt);
    }).detach();
}

} // namespace Platform
