// The status history of a scan, written from any thread.
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <chrono>
#include <thread>
#include <vector>

namespace AppReportTestFile {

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

TEST(AppReportTest, EachLineKeepsTheMomentItWasGiven)
{
    AppReport& report = AppReport::shared();
    report.clearStatusHistory();
    const auto before = std::chrono::steady_clock::now();
    report.updateStatus(QStringLiteral("Start search apps..."));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto between = std::chrono::steady_clock::now();
    report.updateStatus(QStringLiteral("End search apps..."));
    const auto after = std::chrono::steady_clock::now();

    const QList<AppReport::TimedLine> history = report.buildTimedStatusHistory();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].line, QStringLiteral("Start search apps..."));
    EXPECT_EQ(history[1].line, QStringLiteral("End search apps..."));
    // The moment of the call, not of the report's queue taking the line.
    EXPECT_GE(history[0].when, before);
    EXPECT_LE(history[0].when, between);
    EXPECT_GE(history[1].when, between);
    EXPECT_LE(history[1].when, after);
    EXPECT_EQ(report.buildStatusHistory(),
        (QStringList { QStringLiteral("Start search apps..."), QStringLiteral("End search apps...") }));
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

} // namespace AppReportTestFile
