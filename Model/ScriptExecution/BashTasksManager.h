#pragma once

#include "Model/ScriptExecution/BashTaskListener.h"

#include <memory>
#include <mutex>
#include <unordered_set>

class BashSudoLauncher;
class BashTask;

// The owner of the running tasks: a task is held here from its start until
// it is over. One shared instance for the life of the process.
class BashTasksManager : public BashTaskListener, public std::enable_shared_from_this<BashTasksManager> {
public:
    static std::shared_ptr<BashTasksManager> shared();

    virtual void runTask(const std::shared_ptr<BashTask>& task);
    void bashTaskDidStart(const std::shared_ptr<BashTask>& task) override;
    void bashTaskDidFinish(const std::shared_ptr<BashTask>& task) override;

    // The number of tasks started and not over.
    size_t runningTaskCount() const;

    // The privileged launcher, created with the manager.
    const std::shared_ptr<BashSudoLauncher>& sudoLauncher() const { return m_sudoLauncher; }
    // For tests that run many cases in one process, between cases: a
    // launcher that started a daemon ends it as at quit and a new one takes
    // its place, so that the next privileged task asks for the password
    // again, as in a program just started.
    void renewSudoLauncherForTesting();

private:
    BashTasksManager() = default;

    mutable std::mutex m_lock; // held only for one change of tasks
    std::unordered_set<std::shared_ptr<BashTask>> m_tasks;
    std::shared_ptr<BashSudoLauncher> m_sudoLauncher;
};
