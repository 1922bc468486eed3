#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <mutex>

// The ordered history of status lines of the current scan ("Start search
// apps...", "Start separation...", …), read only by the diagnostic report.
// Any thread may write; a change is an append under a lock (a scan gives
// thousands of lines, and a hop to a queue for each woke a thread each
// time), so the lines keep the order in which they took the lock.
class AppReport {
public:
    static AppReport& shared();

    void updateStatus(const QString& line);
    void clearStatusHistory();

    // A copy of the history, with everything given before this call.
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

    mutable std::mutex m_mutex;
    QList<TimedLine> m_statusHistory;
};
