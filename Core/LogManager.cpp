#include "Core/LogManager.h"

#include "Core/WritableLog.h"
#include "Core/WritableLogFactory.h"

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
    const auto factory = getFactory();
    auto log = factory ? factory->createEmptyLog() : nullptr;
    std::lock_guard lock(m_mutex);
    m_currentLog = std::move(log);
}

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
    if (log)
        log->save();
}
