#include "Model/ScriptExecution/BashTasksManager.h"

#include "Model/ScriptExecution/BashSudoLauncher.h"
#include "Model/ScriptExecution/BashTask.h"

std::shared_ptr<BashTasksManager> BashTasksManager::shared()
{
    // Kept for the life of the process: tasks may end while it exits.
    static const auto* instance = [] {
        auto* manager = new std::shared_ptr<BashTasksManager>(new BashTasksManager());
        (*manager)->m_sudoLauncher = BashSudoLauncher::create();
        return manager;
    }();
    return *instance;
}

void BashTasksManager::renewSudoLauncherForTesting()
{
    // One that never started a daemon holds nothing of a case.
    if (!m_sudoLauncher->isStarted())
        return;
    m_sudoLauncher->terminate();
    m_sudoLauncher = BashSudoLauncher::create();
}

void BashTasksManager::runTask(const std::shared_ptr<BashTask>& task)
{
    task->startWithListener(shared_from_this());
}

void BashTasksManager::bashTaskDidStart(const std::shared_ptr<BashTask>& task)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tasks.insert(task);
}

void BashTasksManager::bashTaskDidFinish(const std::shared_ptr<BashTask>& task)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tasks.erase(task);
}

size_t BashTasksManager::runningTaskCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tasks.size();
}
