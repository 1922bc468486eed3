#pragma once

#include <QString>

#include <memory>
#include <mutex>

class AppsContainer;

// A leftover together with the name of its group that holds a given
// related file, as a file reports the duplicate leftovers it leaves.
// Either field may be read and written from any thread.
class AppWithGroup {
public:
    AppWithGroup() = default;
    AppWithGroup(std::shared_ptr<AppsContainer> app, QString groupName)
        : m_app(std::move(app))
        , m_groupName(std::move(groupName))
    {
    }

    std::shared_ptr<AppsContainer> app() const
    {
        const std::lock_guard guard(m_lock);
        return m_app;
    }
    void setApp(const std::shared_ptr<AppsContainer>& app)
    {
        const std::lock_guard guard(m_lock);
        m_app = app;
    }
    QString groupName() const
    {
        const std::lock_guard guard(m_lock);
        return m_groupName;
    }
    void setGroupName(const QString& name)
    {
        const std::lock_guard guard(m_lock);
        m_groupName = name;
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<AppsContainer> m_app;
    QString m_groupName;
};
