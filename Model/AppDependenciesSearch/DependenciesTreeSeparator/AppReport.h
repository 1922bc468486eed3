#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace Platform {
class DispatchQueue;
}

// The ordered history of status lines of the current scan ("Start search
// apps...", "Start separation...", …), read only by the diagnostic report.
// Every change is one block on the report's own serial queue, so any thread
// may write without blocking and the lines keep the order in which they
// reached the queue.
class AppReport {
public:
    static AppReport& shared();

    // Both return at once; the change happens later, on the queue.
    void updateStatus(const QString& line);
    void clearStatusHistory();

    // A copy of the history, after everything queued before this call. Must
    // not be called from the report's own queue.
    QStringList buildStatusHistory() const;

    AppReport(const AppReport&) = delete;
    AppReport& operator=(const AppReport&) = delete;

private:
    AppReport();

    std::shared_ptr<Platform::DispatchQueue> m_queue;
    // Touched only on m_queue.
    std::shared_ptr<QStringList> m_statusHistory;
};
