#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"

#include "Platform/Dispatch/DispatchQueue.h"

AppReport& AppReport::shared()
{
    // Never destroyed: a search still running on its queue while the
    // process ends reports into it after the statics are gone.
    static AppReport* const report = new AppReport;
    return *report;
}

AppReport::AppReport()
    : m_queue(Platform::DispatchQueue::createSerial(QStringLiteral("AppReport")))
    , m_statusHistory(std::make_shared<QList<TimedLine>>())
{
}

void AppReport::updateStatus(const QString& line)
{
    m_queue->async([history = m_statusHistory, line, when = std::chrono::steady_clock::now()] {
        history->append({ line, when });
    });
}

void AppReport::clearStatusHistory()
{
    m_queue->async([history = m_statusHistory] { history->clear(); });
}

QStringList AppReport::buildStatusHistory() const
{
    QStringList lines;
    for (const TimedLine& timed : buildTimedStatusHistory())
        lines.append(timed.line);
    return lines;
}

QList<AppReport::TimedLine> AppReport::buildTimedStatusHistory() const
{
    QList<TimedLine> copy;
    m_queue->sync([&copy, history = m_statusHistory] { copy = *history; });
    return copy;
}
