#pragma once

#include "Core/Queue.h"
#include "Model/ScriptExecution/BashSudoLauncherDaemonScript.h"
#include "Model/ScriptExecution/BashSudoLauncherPathSettings.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Model/ScriptExecution/BashTaskStartInvocation.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class BashTask;

namespace Platform {
class DirectoryWatcher;
class DispatchQueue;
} // namespace Platform

// Runs administrator scripts with one password prompt per daemon lifetime.
// The first task starts a root daemon (through the packaged handler, with
// the prompt); from then on each task's wrapper is left in the private
// conversation folder, the daemon runs it as root and deletes it, and the
// launcher, told by the folder watcher, reads the exit status the wrapper
// wrote and reports. Tasks wait in a queue and run one at a time. When the
// daemon ends (the prompt was cancelled, its check failed, its process
// ended) every waiting task fails and the next one starts a new daemon.
// All state lives on the serial queue "com.oruvex.MultiscriptConversationManager".
class BashSudoLauncher : public std::enable_shared_from_this<BashSudoLauncher> {
public:
    struct Task {
        QString scriptPath;
        std::function<void(const BashTaskExecutionResult&)> completion;
    };

    // A launcher of this program (its daemon ends with it).
    static std::shared_ptr<BashSudoLauncher> create();
    // A launcher whose daemon serves another owner (tests).
    static std::shared_ptr<BashSudoLauncher> create(const BashSudoLauncherDaemonScript::Owner& owner);
    virtual ~BashSudoLauncher();

    virtual void startDaemon();
    // At quit: the termination flag when a daemon runs, else the folder goes.
    // A daemon is given a moment (kDaemonEndWait) to end and take its
    // folders away, for it may end with the program; what it leaves, the
    // launcher removes: the conversation folder and the daemon's own task
    // folder.
    virtual void terminate();
    static constexpr double kDaemonEndWait = 2.0;
    // Queues the invocation's script; its resultHandler, then its
    // executionCompletion, come later on the main queue.
    virtual void enqueue(const BashTaskStartInvocation& invocation);
    virtual void runNextTask();
    virtual void finishCurrentTask(const BashTaskExecutionResult& result);
    virtual void handleDirectoryEvent();

    const BashSudoLauncherPathSettings& pathSettings() const { return m_pathSettings; }
    bool isStarted() const { return m_started; }

    // The wrapper of one task script, as the daemon runs it with the
    // completion file, the temporary output file and the owner's id.
    static QString wrapperText(const QString& scriptPath);
    // The result a completion file tells: performed with the script's
    // status; not performed when it is missing or the script was not run.
    static BashTaskExecutionResult resultOfCompletionFile(const QString& path);

protected:
    explicit BashSudoLauncher(const BashSudoLauncherDaemonScript::Owner& owner);

private:
    void setUp();
    bool ensureConversationFolder();
    void watchConversationFolder();
    void checkCurrentTaskCompletion();
    void daemonDidEnd(const BashTaskExecutionResult& daemonResult);

    BashSudoLauncherDaemonScript::Owner m_owner;
    Queue<Task> m_executionQueue;
    std::unique_ptr<Platform::DirectoryWatcher> m_directoryWatcher;
    std::function<void()> m_currentActionOnDirectoryEvent;
    BashSudoLauncherPathSettings m_pathSettings;
    std::atomic<bool> m_started { false };
    std::atomic<bool> m_terminated { false };
    std::optional<Task> m_currentTask;
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    std::mutex m_daemonTaskLock;
    std::weak_ptr<BashTask> m_daemonTask; // under m_daemonTaskLock
};
