/*
 * Takes logs from creation to saving: beginLog() gets one from the factory, endLog() takes it out,
 * save() notes it weakly and starts its writing, and waitForSavedLogs() later waits on the queues
 * of those noted. The mutex is not recursive and the steps lock it themselves, so none of them may
 * be called with it held.
 */
#include "Core/LogManager.h"

#include "Core/WritableLog.h"
#include "Core/WritableLogFactory.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <QCoreApplication>

namespace {

// A post routine is a plain function without arguments, so it has to reach the manager through
// shared().
void waitForSavedLogsOfSharedManager()
{
    LogManager::shared().waitForSavedLogs();
}

} // namespace

LogManager::LogManager()
{
    // Run from the application object's destructor, before the statics
    // the writing needs go away.
    qAddPostRoutine(waitForSavedLogsOfSharedManager);
}

LogManager& LogManager::shared()
{
    static LogManager instance;
    return instance;
}

std::shared_ptr<WritableLogFactory> LogManager::getFactory() const
{
    std::lock_guard lock(m_mutex);
    return m_factory;
}

void LogManager::setLogFactory(std::shared_ptr<WritableLogFactory> factory)
{
    std::lock_guard lock(m_mutex);
    m_factory = std::move(factory);
}

std::shared_ptr<WritableLog> LogManager::getCurrentLog() const
{
    std::lock_guard lock(m_mutex);
    return m_currentLog;
}

void LogManager::beginLog()
{
    if (getCurrentLog())
        endLog();
    // The factory works with no lock held, so making a log may itself use the manager.
    const auto factory = getFactory();
    auto log = factory ? factory->createEmptyLog() : nullptr;
    std::lock_guard lock(m_mutex);
    m_currentLog = std::move(log);
}

// Reads and clears in one locked step, so two callers cannot both receive the same log.
std::shared_ptr<WritableLog> LogManager::takeCurrentLog()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_currentLog, nullptr);
}

void LogManager::endLog()
{
    if (const auto log = takeCurrentLog())
        save(log);
}

void LogManager::deleteLog()
{
    takeCurrentLog();
}

void LogManager::save(const std::shared_ptr<WritableLog>& log)
{
    if (!log)
        return;
    {
        std::lock_guard lock(m_mutex);
        // Dropping expired entries at each save keeps the list from growing through a long run.
        std::erase_if(m_savedLogs, [](const std::weak_ptr<WritableLog>& saved) { return saved.expired(); });
        m_savedLogs.push_back(log);
    }
    log->save();
}

void LogManager::waitForSavedLogs()
{
    std::vector<std::weak_ptr<WritableLog>> saved;
    {
        // The list is emptied under the lock but waited on without it, so other threads can go on
        // saving; a log noted after the swap is left for the next call.
        std::lock_guard lock(m_mutex);
        saved.swap(m_savedLogs);
    }
    // A log's queue is serial: an empty block queued now runs after the
    // writing queued by its save. A log already gone was written.
    for (const auto& weak : saved) {
        if (const auto log = weak.lock())
            log->getWorkQueue()->sync([] {});
    }
}
