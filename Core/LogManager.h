#pragma once

#include <memory>
#include <mutex>
#include <vector>

class WritableLog;
class WritableLogFactory;

// Holds the current log and the factory that makes new ones. Each field is
// read and written whole under a lock; the steps themselves are not
// exclusive, so callers serialise beginLog and endLog.
//
// A saved log is written later, on its own queue, whose thread does not
// hold the process open: when the application object goes away, the
// manager waits until every log saved so far is written, so that a run
// ending just before quitting keeps its log and no write is still running
// while the process takes down its statics.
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
    // Returns once every log saved so far has been written.
    void waitForSavedLogs();

private:
    LogManager();

    std::shared_ptr<WritableLog> takeCurrentLog();

    mutable std::mutex m_mutex;
    std::shared_ptr<WritableLogFactory> m_factory;
    std::shared_ptr<WritableLog> m_currentLog;
    // Saved logs whose writing may still be queued; a log is gone once
    // written.
    std::vector<std::weak_ptr<WritableLog>> m_savedLogs;
};
