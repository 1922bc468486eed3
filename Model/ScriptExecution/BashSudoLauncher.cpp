#include "Model/ScriptExecution/BashSudoLauncher.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/ScriptExecution/BashTask.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/BashTasksManager.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/DirectoryWatcher.h"
#include "Platform/Foundation/FileManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kStatusMark = "brisko-exit-status ";

// The last bytes of a regular file (never through a link).
QByteArray tailOfFile(const QString& path, qint64 size)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat st { };
    QByteArray tail;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t from = st.st_size > size ? st.st_size - size : 0;
        tail.resize(qsizetype(st.st_size - from));
        const ssize_t got = pread(fd, tail.data(), size_t(tail.size()), from);
        tail.resize(got > 0 ? qsizetype(got) : 0);
    }
    close(fd);
    return tail;
}

bool makePrivateFolder(const QString& folder)
{
    const QByteArray native = QFile::encodeName(folder);
    int made = mkdir(native.constData(), 0700);
    if (made != 0 && errno == ENOENT) {
        Platform::FileManager::defaultManager().createDirectoryAtPath(QFileInfo(folder).path(), true, nullptr, 0700);
        made = mkdir(native.constData(), 0700);
    }
    return made == 0;
}

bool isPrivateFolder(const QString& folder)
{
    struct stat st { };
    return !folder.isEmpty() && lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == geteuid() && (st.st_mode & 07777) == 0700;
}

} // namespace

std::shared_ptr<BashSudoLauncher> BashSudoLauncher::create()
{
    return create(BashSudoLauncherDaemonScript::thisProgram());
}

std::shared_ptr<BashSudoLauncher> BashSudoLauncher::create(const BashSudoLauncherDaemonScript::Owner& owner)
{
    std::shared_ptr<BashSudoLauncher> launcher(new BashSudoLauncher(owner));
    launcher->setUp();
    return launcher;
}

BashSudoLauncher::BashSudoLauncher(const BashSudoLauncherDaemonScript::Owner& owner)
    : m_owner(owner)
    , m_queue(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.MultiscriptConversationManager")))
{
}

BashSudoLauncher::~BashSudoLauncher() = default;

void BashSudoLauncher::setUp()
{
    ensureConversationFolder();
    if (auto* application = QCoreApplication::instance()) {
        std::weak_ptr<BashSudoLauncher> weak = shared_from_this();
        QObject::connect(application, &QCoreApplication::aboutToQuit, application, [weak] {
            if (const auto self = weak.lock())
                self->terminate();
        });
    }
}

bool BashSudoLauncher::ensureConversationFolder()
{
    if (isPrivateFolder(m_pathSettings.conversationURL))
        return true;
    // A running daemon watches only the folder it was started for: one
    // that is no longer private stays, for the daemon refuses its wrapper
    // and ends (the task fails, the next one asks again with a fresh
    // folder); one that went is made again in its place, exclusively.
    // Nothing is written through a link or a file put in its place.
    if (m_started) {
        struct stat st { };
        if (lstat(QFile::encodeName(m_pathSettings.conversationURL).constData(), &st) == 0)
            return S_ISDIR(st.st_mode);
        if (!makePrivateFolder(m_pathSettings.conversationURL))
            return false;
        watchConversationFolder();
        return true;
    }
    // A fresh folder of our own, created exclusively; never one that exists.
    const QString folder = NSFileManagerUtils::getTempFilePathWithExt();
    if (!makePrivateFolder(folder))
        return false;
    m_pathSettings = BashSudoLauncherPathSettings::inFolder(folder);
    watchConversationFolder();
    return true;
}

void BashSudoLauncher::watchConversationFolder()
{
    std::weak_ptr<BashSudoLauncher> weak = shared_from_this();
    m_directoryWatcher = std::make_unique<Platform::DirectoryWatcher>(m_pathSettings.conversationURL, [weak] {
        if (const auto self = weak.lock())
            self->handleDirectoryEvent();
    });
}

QString BashSudoLauncher::wrapperText(const QString& scriptPath)
{
    const QString script = ShellPath(scriptPath).quoted();
    const QString folder = ShellPath(QFileInfo(scriptPath).path()).quoted();
    // Run by the daemon as root: the task's script and its folder must be
    // the user's own; the output goes through one descriptor opened
    // exclusively (noclobber), so no link put in its place is followed. The
    // status line starts a line of its own, whatever the script's output
    // ended with.
    return QStringLiteral(
        "#!/bin/bash\n"
        "set -C\n"
        "function brisko_wrapper () {\n"
        "    local completion=$1 output=$2 owner=$3 status\n"
        "    rm -f -- \"$output\"\n"
        "    exec 3> \"$output\" || return 1\n"
        "    if [[ -f %1 && ! -L %1 && -d %2 && ! -L %2 && \"$(stat -c %u:%a -- %2)\" == \"$owner:700\" "
        "&& \"$(stat -c %u -- %1)\" == \"$owner\" ]]; then\n"
        "        /bin/bash -- %1 >&3 2>&3\n"
        "        status=$?\n"
        "    else\n"
        "        echo \"FILE DOES NOT EXIST\" >&3\n"
        "        status=missing\n"
        "    fi\n"
        "    printf '\\nbrisko-exit-status %s\\n' \"$status\" >&3\n"
        "    exec 3>&-\n"
        "    mv -f -T -- \"$output\" \"$completion\"\n"
        "}\n"
        "brisko_wrapper \"$@\"; exit\n")
        .arg(script, folder);
}

BashTaskExecutionResult BashSudoLauncher::resultOfCompletionFile(const QString& path)
{
    const QByteArray tail = tailOfFile(path, 256);
    const qsizetype mark = tail.lastIndexOf(kStatusMark);
    if (mark < 0 || (mark > 0 && tail.at(mark - 1) != '\n'))
        return {};
    const QByteArray status = tail.mid(mark + kStatusMark.size()).trimmed();
    bool ok = false;
    const int code = status.toInt(&ok);
    if (!ok)
        return {}; // the script was not there to run
    if (code == 0)
        return BashTaskExecutionResult(true, false, std::nullopt);
    return BashTaskExecutionResult(true, false,
        QList<Platform::Error> { Platform::Error(BashTaskExecutionResult::ErrorDomain, code,
            { { Platform::Error::LocalizedDescriptionKey,
                QStringLiteral("The script ended with status %1.").arg(code) } }) });
}

void BashSudoLauncher::enqueue(const BashTaskStartInvocation& invocation)
{
    auto self = shared_from_this();
    Task task { invocation.parameters.scriptPath,
        [resultHandler = invocation.resultHandler, executionCompletion = invocation.executionCompletion](
            const BashTaskExecutionResult& result) {
            if (resultHandler)
                resultHandler(result);
            if (executionCompletion)
                executionCompletion();
        } };
    m_queue->async([self, task] {
        self->m_executionQueue.enqueue(task);
        self->runNextTask();
    });
}

void BashSudoLauncher::runNextTask()
{
    if (m_currentTask)
        return;
    std::optional<Task> next = m_executionQueue.dequeue();
    if (!next)
        return;
    m_currentTask = next;
    // Without its private folder nothing may run, and no password is asked.
    if (m_terminated || !ensureConversationFolder())
        return finishCurrentTask({});
    QFile::remove(m_pathSettings.completionURL);
    if (!m_started) {
        m_started = true;
        startDaemon();
    }
    QSaveFile wrapper(m_pathSettings.scriptURL);
    if (!wrapper.open(QIODevice::WriteOnly) || wrapper.write(wrapperText(next->scriptPath).toUtf8()) < 0
        || !wrapper.commit())
        return finishCurrentTask({});
    std::weak_ptr<BashSudoLauncher> weak = shared_from_this();
    m_currentActionOnDirectoryEvent = [weak] {
        if (const auto self = weak.lock())
            self->checkCurrentTaskCompletion();
    };
}

void BashSudoLauncher::handleDirectoryEvent()
{
    auto self = shared_from_this();
    m_queue->async([self] {
        if (self->m_currentActionOnDirectoryEvent)
            self->m_currentActionOnDirectoryEvent();
    });
}

void BashSudoLauncher::checkCurrentTaskCompletion()
{
    // The daemon deletes the wrapper only after it has run.
    if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(m_pathSettings.scriptURL))
        finishCurrentTask(resultOfCompletionFile(m_pathSettings.completionURL));
}

void BashSudoLauncher::finishCurrentTask(const BashTaskExecutionResult& result)
{
    m_currentActionOnDirectoryEvent = nullptr;
    auto self = shared_from_this();
    const std::optional<Task> task = m_currentTask;
    Platform::dispatchAsyncMain([self, task, result] {
        if (task && task->completion)
            task->completion(result);
        self->m_queue->async([self] {
            QFile::remove(self->m_pathSettings.tempOutputURL);
            QFile::remove(self->m_pathSettings.completionURL);
            self->m_currentTask.reset();
            self->runNextTask();
        });
    });
}

void BashSudoLauncher::startDaemon()
{
    auto daemon = std::make_shared<BashSudoLauncherDaemonScript>(m_pathSettings, m_owner);
    BashTaskFactory factory = makeBashTaskFactory(daemon);
    std::weak_ptr<BashSudoLauncher> weak = shared_from_this();
    factory.completion = [weak](const BashTaskExecutionResult& result) {
        if (const auto self = weak.lock())
            self->m_queue->async([self, result] { self->daemonDidEnd(result); });
    };
    const auto task = std::make_shared<BashTask>(factory);
    {
        std::lock_guard lock(m_daemonTaskLock);
        m_daemonTask = task;
    }
    BashTasksManager::shared()->runTask(task);
}

void BashSudoLauncher::daemonDidEnd(const BashTaskExecutionResult& daemonResult)
{
    // A daemon that never ran says why (the password was refused three
    // times, or not given): every task it fails says so too.
    BashTaskExecutionResult failure;
    if (!daemonResult.taskPerformed && daemonResult.errors) {
        failure.errors = daemonResult.errors;
        qInfo().noquote() << "Administrator tasks not run:" << daemonResult.errors->first().localizedDescription();
    }
    while (std::optional<Task> waiting = m_executionQueue.dequeue()) {
        Platform::dispatchAsyncMain([task = *waiting, failure] {
            if (task.completion)
                task.completion(failure);
        });
    }
    if (m_currentTask)
        finishCurrentTask(failure);
    m_started = false;
}

void BashSudoLauncher::terminate()
{
    m_terminated = true;
    auto& files = Platform::FileManager::defaultManager();
    if (m_started) {
        const int fd = open(QFile::encodeName(m_pathSettings.terminationURL).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            close(fd);
        // The daemon looks for the flag every 0.2 s and then takes the
        // folder away; a daemon that ends with the program (its processes
        // may go with it) leaves its folders, which go here.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDaemonEndWait);
        while (isPrivateFolder(m_pathSettings.conversationURL) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::shared_ptr<BashTask> daemon;
        {
            std::lock_guard lock(m_daemonTaskLock);
            daemon = m_daemonTask.lock();
        }
        if (daemon && isPrivateFolder(daemon->shellScriptFolderPath()))
            files.removeItemAtPath(daemon->shellScriptFolderPath());
    }
    if (isPrivateFolder(m_pathSettings.conversationURL))
        files.removeItemAtPath(m_pathSettings.conversationURL);
}
