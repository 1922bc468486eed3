/*
 * Carries one script from its text to its result. The text is built first, then written behind the
 * preamble into a new folder, and the chosen behaviour gets two callbacks: one for the result, one
 * for the end of the run. They are separate because a time-out can bring the result while the
 * script still runs, and its folder must stay until the end. The completion and the finish notice
 * are both queued on the main queue, so results and clean-up may come from another one.
 */
#include "Model/ScriptExecution/BashTask.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/ScriptExecution/BashSudoLauncherDaemonScript.h"
#include "Model/ScriptExecution/BashTaskAppleScriptStart.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/BashTaskListener.h"
#include "Model/ScriptExecution/BashTaskStartBehaviour.h"
#include "Model/ScriptExecution/BashTaskSudoShellStart.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SecureRandom.h"
#include "Model/ScriptExecution/ShellPath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Administrator scripts go to the privileged launcher; every other script,
// and the launcher's own daemon (with administrator rights), to the
// packaged handler.
std::shared_ptr<BashTaskStartBehaviour> behaviourFor(const std::shared_ptr<BashScript>& script)
{
    // The daemon asks for administrator rights too, so testing the rights alone would send it to
    // the launcher that is waiting for it.
    if (script->requireAdminPrivileges() && !dynamic_cast<BashSudoLauncherDaemonScript*>(script.get()))
        return std::make_shared<BashTaskSudoShellStart>();
    return std::make_shared<BashTaskAppleScriptStart>();
}

// Writes the file in one step: a file of its own name first, renamed into
// place once complete. The error is the system's own (a full disk, a file
// too large, no permission).
std::optional<Platform::Error> writeAtomically(const QString& path, const QByteArray& bytes)
{
    const QString part = path + QStringLiteral(".part");
    const QByteArray nativePart = QFile::encodeName(part);
    // O_EXCL makes a leftover part file an error (EEXIST) instead of writing into it, and this
    // early return leaves that file in place.
    const int fd = open(nativePart.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Platform::Error::posix(errno, path);
    int failure = 0;
    for (qsizetype done = 0; done < bytes.size() && failure == 0;) {
        // A write may take fewer bytes than asked: of 5000 bytes it may take 4096, and the next
        // round offers the other 904. EINTR just repeats the round.
        const ssize_t put = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0)
            done += put;
        else if (put < 0 && errno != EINTR)
            failure = errno;
    }
    // Some file systems report a failed write at close, so this is checked before the rename; an
    // earlier error is kept, being the cause.
    if (close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0 && rename(nativePart.constData(), QFile::encodeName(path).constData()) != 0)
        failure = errno;
    if (failure == 0)
        return std::nullopt;
    // The error was saved in failure, so unlink may change errno. Whatever stood at path before is
    // untouched.
    unlink(nativePart.constData());
    return Platform::Error::posix(failure, path);
}

} // namespace

// The script must not be null: choosing the behaviour already asks it for its rights.
BashTask::BashTask(const BashTaskFactory& factory)
    : m_appleScriptDelegate(factory.delegate)
    , m_script(factory.bashScript)
    , m_completion(factory.completion)
    , m_timeout(factory.timeout)
    , m_behaviour(behaviourFor(factory.bashScript))
{
}

BashTask::~BashTask() = default;

// The signal statuses are 128 plus the signal number: 129 for HUP (1), 130 for INT (2), 143 for
// TERM (15). Each trap calls exit, which sets off the EXIT trap, so that status lands in the file
// too. The >| writes the file even when the script has set noclobber. A call of
// brisko_report_error 5 "disk full" prints to stderr the marker with TQERROR;1;5, the message, and
// the marker with TQERROREND, after a newline that puts the record at the start of a line.
QString BashTask::scriptPreamble(const QByteArray& marker, const QString& statusPath)
{
    // The marker reaches the run's record writers only: this function and
    // the AppleScript error trailer (through the environment). A signal
    // that ends the script is a status of its own, not the last command's.
    return QStringLiteral("export BRISKO_RECORD_MARK=%1\n"
                          "function brisko_report_error () {\n"
                          "    printf '\\n%sTQERROR;1;%d\\n%s\\n%sTQERROREND\\n' \"$BRISKO_RECORD_MARK\" \"$1\" "
                          "\"$2\" \"$BRISKO_RECORD_MARK\" >&2\n"
                          "}\n"
                          "trap 'exit 129' HUP; trap 'exit 130' INT; trap 'exit 143' TERM\n"
                          "readonly brisko_exit_status_file=%2\n"
                          "trap 'printf \"%d\\n\" \"$?\" >| \"$brisko_exit_status_file\"' EXIT\n")
        .arg(QString::fromLatin1(marker), ShellPath(statusPath).quoted());
}

QString BashTask::shellScriptFolderPath() const
{
    return m_shellScriptFolder;
}

// Meaningful once writeScript has set the folder; before that it gives "/exit-status".
QString BashTask::exitStatusPath() const
{
    return m_shellScriptFolder + QLatin1Char('/') + m_exitStatusFileName;
}

void BashTask::startWithListener(const std::shared_ptr<BashTaskListener>& listener)
{
    // The exchange reads and sets the flag in one step, so of two simultaneous calls just one goes
    // on.
    if (m_isStarted.exchange(true))
        return;
    m_listener = listener;
    if (listener)
        listener->bashTaskDidStart(shared_from_this());
    auto self = shared_from_this();
    buildScriptInBackgroundIfAllowed(m_script, [self](const QString& text) { self->writeScript(text); });
}

void BashTask::failBeforeRunning(const Platform::Error& error)
{
    // The result is queued before cleanUp queues the finish notice. A folder exists here only if
    // writing the script failed.
    deliverResult(BashTaskExecutionResult(false, false, QList<Platform::Error> { error }));
    cleanUp();
}

void BashTask::writeScript(const QString& text)
{
    if (const std::optional<Platform::Error> refusal = m_script->scriptRefusal())
        return failBeforeRunning(*refusal);
    // A fresh folder of our own: created exclusively, never one that exists.
    const QString folder = NSFileManagerUtils::getTempFilePathWithExt();
    const QByteArray nativeFolder = QFile::encodeName(folder);
    int made = mkdir(nativeFolder.constData(), 0700);
    // ENOENT means the parent folder is missing: it is created and mkdir tried once more, whose
    // own errno is then reported.
    if (made != 0 && errno == ENOENT) {
        Platform::FileManager::defaultManager().createDirectoryAtPath(QFileInfo(folder).path(), true, nullptr, 0700);
        made = mkdir(nativeFolder.constData(), 0700);
    }
    if (made != 0)
        return failBeforeRunning(Platform::Error::posix(errno, folder));
    // Set only after mkdir succeeded, because cleanUp removes whatever this names and must not
    // remove a folder the task did not make.
    m_shellScriptFolder = folder;
    // 16 bytes become 32 hex digits, which need no quoting in the preamble's export line.
    m_recordMarker = Platform::SecureRandom::bytes(16).toHex();
    const QString scriptPath = folder + QLatin1Char('/') + m_scriptFileName;
    if (const auto failure
        = writeAtomically(scriptPath, (scriptPreamble(m_recordMarker, exitStatusPath()) + text).toUtf8()))
        return failBeforeRunning(*failure);
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self, scriptPath] { self->startScript(scriptPath); });
}

void BashTask::startScript(const QString& scriptPath)
{
    BashTaskStartInvocation invocation(ScriptExecutionParameters(
        scriptPath, m_script->requireAdminPrivileges(), m_shellScriptFolder + QLatin1Char('/') + m_outputFileName));
    invocation.timeout = m_timeout;
    invocation.recordMarker = m_recordMarker;
    invocation.exitStatusPath = exitStatusPath();
    invocation.delegate = m_appleScriptDelegate.lock();
    auto self = shared_from_this();
    invocation.resultHandler = [self](const BashTaskExecutionResult& result) { self->deliverResult(result); };
    invocation.executionCompletion = [self] { self->cleanUp(); };
    m_behaviour->start(invocation);
}

void BashTask::deliverResult(const BashTaskExecutionResult& result)
{
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self, result] {
        if (!self->m_completion)
            return;
        // Taken out before the call, so a second result, or one delivered from inside the
        // completion, finds nothing to call. The explicit nullptr is needed because a moved-from
        // std::function has no defined content.
        const auto completion = std::move(self->m_completion);
        self->m_completion = nullptr;
        completion(result);
    });
}

void BashTask::cleanUp()
{
    if (!m_shellScriptFolder.isEmpty())
        Platform::FileManager::defaultManager().removeItemAtPath(m_shellScriptFolder);
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self] {
        if (const auto listener = self->m_listener.lock())
            listener->bashTaskDidFinish(self);
    });
}
