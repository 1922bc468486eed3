#pragma once

#include <memory>
#include <mutex>

class WritableLog;
class WritableLogFactory;

// Holds the current log and the factory that makes new ones. Each field is
// read and written whole under a lock; the steps themselves are not
// exclusive, so callers serialise beginLog and endLog.
class LogManager {
public:
    static LogManager& shared();

    std::shared_ptr<WritableLogFactory> getFactory() const;
    void setLogFactory(std::shared_ptr<WritableLogFactory> factory);
    std::shared_ptr<WritableLog> getCurrentLog() const;

    // Ends a current log first; then the factory's new log (none without a
    // factory) becomes the current one.
    void beginLog();
    // Takes the current log out and saves it.
    void endLog();
    // Forgets the current log without saving it.
    void deleteLog();
    void save(const std::shared_ptr<WritableLog>& log);

private:
    LogManager() = default;

    std::shared_ptr<WritableLog> takeCurrentLog();

    mutable std::mutex m_mutex;
    std::shared_ptr<WritableLogFactory> m_factory;
    std::shared_ptr<WritableLog> m_currentLog;
};
