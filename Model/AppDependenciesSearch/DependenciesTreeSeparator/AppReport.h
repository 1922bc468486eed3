#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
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

    // The same lines, each with the moment it was given (the scan
    // benchmark's phases).
    struct TimedLine {
        QString line;
        std::chrono::steady_clock::time_point when;
    };
    QList<TimedLine> buildTimedStatusHistory() const;

    AppReport(const AppReport&) = delete;
    AppReport& operator=(const AppReport&) = delete;

private:
    AppReport();

    std::shared_ptr<Platform::DispatchQueue> m_queue;
    // Touched only on m_queue.
    std::shared_ptr<QList<TimedLine>> m_statusHistory;
};
