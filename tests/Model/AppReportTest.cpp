// The status history of a scan, written from any thread.
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <thread>
#include <vector>

TEST(AppReportTest, LinesKeepTheOrderOfTheirCallsUntilCleared)
{
    AppReport& report = AppReport::shared();
    report.clearStatusHistory();
    EXPECT_TRUE(report.buildStatusHistory().isEmpty());

    report.updateStatus(QStringLiteral("Start search apps..."));
    report.updateStatus(QStringLiteral("Start separation..."));
    report.updateStatus(QStringLiteral("Start separation..."));
    const QStringList before = report.buildStatusHistory();
    EXPECT_EQ(before,
        (QStringList { QStringLiteral("Start search apps..."), QStringLiteral("Start separation..."),
            QStringLiteral("Start separation...") }));

    // The copy handed out does not change afterwards.
    report.updateStatus(QStringLiteral("Scan is finished."));
    EXPECT_EQ(before.size(), 3);
    EXPECT_EQ(report.buildStatusHistory().size(), 4);

    report.clearStatusHistory();
    report.updateStatus(QStringLiteral("Start scan all items..."));
    EXPECT_EQ(report.buildStatusHistory(), QStringList { QStringLiteral("Start scan all items...") });
}

TEST(AppReportTest, LinesFromSeveralThreadsAreAllKeptWhole)
{
    AppReport& report = AppReport::shared();
    report.clearStatusHistory();
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int thread = 0; thread < kThreads; ++thread) {
        writers.emplace_back([&report, thread] {
            for (int line = 0; line < kLines; ++line)
                report.updateStatus(QStringLiteral("writer %1 line %2").arg(thread).arg(line));
        });
    }
    for (auto& writer : writers)
        writer.join();
    const QStringList history = report.buildStatusHistory();
    ASSERT_EQ(history.size(), kThreads * kLines);
    EXPECT_EQ(QSet<QString>(history.begin(), history.end()).size(), kThreads * kLines);
    // Each writer's own lines stay in its order.
    for (int thread = 0; thread < kThreads; ++thread) {
        int next = 0;
        const QString prefix = QStringLiteral("writer %1 line ").arg(thread);
        for (const QString& line : history) {
            if (line.startsWith(prefix)) {
                EXPECT_EQ(line, prefix + QString::number(next));
                ++next;
            }
        }
        EXPECT_EQ(next, kLines);
    }
}
