/*
 * Checks how processes are identified and how a program is started detached from this one. A
 * process is known by its pid together with its start time, since the system gives a pid out again
 * after a process ends. The list tests parse a stat line and look up the test's own process. The
 * start tests use that same pair to follow a program that waitpid cannot see, and then read its
 * output file.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/DetachedProcess.h"
#include "Platform/Foundation/ProcessList.h"
#include "PlatformTestUtil.h"

#include <QThread>

#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace ProcessListTestFile {

using Platform::DetachedProcess;
using Platform::ProcessList;
using Platform::ProcessRecord;

TEST(ProcessList, ReadsTheStartTimeAfterAnyCommandName)
{
    // The name in parentheses may itself hold spaces and parentheses, so it ends at the last ")"
    // and the fields are counted from there. The state is field 3 and the start time field 22,
    // here 987654.
    const char stat[] = "4242 (odd ) name (x)) S 1 4242 4242 0 -1 4194560 100 0 0 0 1 2 0 0 20 0 1 0 987654 1000 10";
    // The length leaves out the NUL that ends the literal.
    const auto record = ProcessList::parseStat(stat, sizeof(stat) - 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->pid, 4242);
    EXPECT_EQ(record->state, 'S');
    EXPECT_EQ(record->startTime, 987654u);
    // In turn: nothing, a name without its end, too few fields, a pid that is no number, and a
    // start time that is no number. The last two have enough fields, so it is the value itself
    // that must be refused.
    for (const char* bad : { "", "12 (x", "12 (x) S 1 2", "x (y) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
             "12 (x) S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 x9" })
        EXPECT_FALSE(ProcessList::parseStat(bad, std::strlen(bad))) << bad;
}

TEST(ProcessList, ListsThisProcessAndTellsAReusedIdApart)
{
    const auto list = ProcessList::processList();
    ASSERT_TRUE(list);
    const auto self
        = std::find_if(list->begin(), list->end(), [](const ProcessRecord& r) { return r.pid == getpid(); });
    ASSERT_NE(self, list->end());
    EXPECT_EQ(self->uid, geteuid());
    EXPECT_TRUE(ProcessList::isRunning(getpid(), self->startTime));
    // The same pid with another start time stands for an earlier or later process and must not
    // count as this one.
    EXPECT_FALSE(ProcessList::isRunning(getpid(), self->startTime + 1));
    EXPECT_FALSE(ProcessList::recordOfProcess(0));
}

TEST(DetachedProcess, StartsAProgramThatIsNobodysChildWithItsOutputInTheFile)
{
    const QString output = QStringLiteral("/Users/Shared/detached/output.txt");
    QDir().mkpath(QStringLiteral("/Users/Shared/detached"));
    Platform::Error error;
    const auto started = DetachedProcess::start(
        { QStringLiteral("/bin/bash"), QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; sleep 0.5") },
        output, &error);
    ASSERT_TRUE(started) << error.localizedDescription().toStdString();
    // The sleep of half a second in the command keeps the program alive long enough for this
    // check.
    EXPECT_TRUE(ProcessList::isRunning(started->pid, started->startTime));
    // Not our child: waiting for it fails.
    EXPECT_EQ(waitpid(started->pid, nullptr, WNOHANG), -1);
    // As waitpid is no use here, the end is polled for: 100 rounds of 50 ms, about 5 seconds at
    // most.
    for (int i = 0; i < 100 && ProcessList::isRunning(started->pid, started->startTime); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(ProcessList::isRunning(started->pid, started->startTime));
    // Both streams go to the one file, in the order in which they were written.
    EXPECT_EQ(PlatformTestUtil::readFile(output), "out\nerr\n");
}

TEST(DetachedProcess, FailsForWhatCannotStartAndNeverWritesThroughALink)
{
    Platform::Error error;
    // Many times: the program's failure report and the pid come from two
    // processes, in either order.
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(
            DetachedProcess::start({ QStringLiteral("/no/such/program") }, QStringLiteral("/dev/null"), &error));
        // The caller must get the error of the failed exec itself. ASSERT ends the test at the
        // first attempt that reports another one.
        ASSERT_EQ(error.code(), ENOENT) << "attempt " << i;
    }
    EXPECT_FALSE(DetachedProcess::start({ QStringLiteral("relative") }, QStringLiteral("/dev/null"), &error));
    const QString target = QStringLiteral("/Users/Shared/detached/target");
    QDir().mkpath(QStringLiteral("/Users/Shared/detached"));
    ASSERT_TRUE(PlatformTestUtil::writeFile(target, "kept"));
    // symlink fails when the name exists, so the link must not be there before the test.
    ASSERT_EQ(symlink(target.toUtf8().constData(), "/Users/Shared/detached/link"), 0);
    EXPECT_FALSE(
        DetachedProcess::start({ QStringLiteral("/bin/true") }, QStringLiteral("/Users/Shared/detached/link"), &error));
    // ELOOP is what open gives for a link when told not to follow it. The target must keep its
    // text, which shows that it was not truncated either.
    EXPECT_EQ(error.code(), ELOOP);
    EXPECT_EQ(PlatformTestUtil::readFile(target), "kept");
}

} // namespace ProcessListTestFile
