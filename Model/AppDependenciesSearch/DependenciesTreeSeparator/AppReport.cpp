#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"

AppReport& AppReport::shared()
{
    // Never destroyed: a search still running on its thread while the
    // process ends reports into it after the statics are gone.
    static AppReport* const report = new AppReport;
    return *report;
}

AppReport::AppReport() = default;

void AppReport::updateStatus(const QString& line)
{
    const auto when = std::chrono::steady_clock::now();
    const std::lock_guard lock(m_mutex);
    m_statusHistory.append({ line, when });
}

void AppReport::clearStatusHistory()
{
    const std::lock_guard lock(m_mutex);
    m_statusHistory.clear();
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
    const std::lock_guard lock(m_mutex);
    return m_statusHistory;
}
