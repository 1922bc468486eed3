/*
 * Guards the listener and the path with one mutex. The getters return copies made under the lock,
 * so a caller can go on using them after another thread sets new values.
 */
#include "Core/SimpleSizeCalculationTask.h"

std::shared_ptr<SimpleSizeCalculationTaskListener> SimpleSizeCalculationTask::listener() const
{
    std::lock_guard lock(m_lock);
    return m_listener;
}

void SimpleSizeCalculationTask::setListener(const std::shared_ptr<SimpleSizeCalculationTaskListener>& listener)
{
    std::lock_guard lock(m_lock);
    m_listener = listener;
}

QString SimpleSizeCalculationTask::itemPath() const
{
    std::lock_guard lock(m_lock);
    return m_itemPath;
}

void SimpleSizeCalculationTask::setItemPath(const QString& path)
{
    std::lock_guard lock(m_lock);
    m_itemPath = path;
}
