#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <unistd.h>

namespace LaunchctlToolTestFile {

using Platform::LaunchdJobStore;
using Domain = LaunchdJobStore::Domain;
using ScriptTestUtil::run;

namespace {

QString writeJob(const QString& path, const QString& label, const QVariantMap& extra = {})
{
    QVariantMap plist = extra;
    plist.insert(QStringLiteral("Label"), label);
    plist.insert(QStringLiteral("ProgramArguments"),
        QVariantList { QStringLiteral("/Applications/A.app/Contents/MacOS/a"), QStringLiteral("--agent") });
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(Platform::PropertyList::writeFile(path, plist, Platform::PropertyList::Format::Xml));
    return path;
}

ScriptTestUtil::Run launchctl(const QStringList& arguments)
{
    return run(QStringLiteral("launchctl"), arguments);
}

ScriptTestUtil::Run launchctlAsRoot(const QStringList& arguments)
{
    return run(QStringLiteral("unshare"),
        QStringList { QStringLiteral("--map-root-user"), QStringLiteral("launchctl") } + arguments);
}

QStringList labels(Domain domain)
{
    QStringList result;
    for (const QVariantMap& job : LaunchdJobStore::copyAllJobDictionaries(domain))
        result << job.value(QStringLiteral("Label")).toString();
    return result;
}

} // namespace

TEST(LaunchctlTool, LoadsAndUnloadsUserJobsThatThePlatformSees)
{
    const QString home = QDir::homePath();
    const QString agent = writeJob(home + "/Library/LaunchAgents/com.example.agent.plist", "com.example.agent",
        { { "KeepAlive", true }, { "EnableTransactions", true } });
    EXPECT_TRUE(labels(Domain::User).isEmpty());

    auto result = launchctl({ QStringLiteral("load"), QStringLiteral("-w"), agent });
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const auto job = LaunchdJobStore::jobDictionary(Domain::User, QStringLiteral("com.example.agent"));
    ASSERT_TRUE(job);
    EXPECT_EQ(job->value("ProgramArguments").toStringList(),
        (QStringList { "/Applications/A.app/Contents/MacOS/a", "--agent" }));
    EXPECT_EQ(job->value("OnDemand"), QVariant(false));
    EXPECT_EQ(job->value("EnableTransactions"), QVariant(true));
    EXPECT_FALSE(job->contains("PID"));
    EXPECT_EQ(LaunchdJobStore::disabledOverride(Domain::User, "com.example.agent"), false);

    // As on the Mac, root lists the system's domain.
    if (geteuid() != 0) {
        result = launchctl({ QStringLiteral("list") });
        EXPECT_EQ(result.status, 0);
        EXPECT_TRUE(result.out.contains("-\t0\tcom.example.agent\n")) << result.out.toStdString();
        EXPECT_EQ(launchctl({ QStringLiteral("list"), QStringLiteral("com.example.agent") }).status, 0);
    }

    result = launchctl({ QStringLiteral("unload"), QStringLiteral("-w"), agent });
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(labels(Domain::User).isEmpty());
    EXPECT_EQ(LaunchdJobStore::disabledOverride(Domain::User, "com.example.agent"), true);
    EXPECT_EQ(launchctl({ QStringLiteral("list"), QStringLiteral("com.example.agent") }).status, 1);

    // Disabled now: a plain load fails, -F loads it anyway.
    EXPECT_EQ(launchctl({ QStringLiteral("load"), agent }).status, 1);
    EXPECT_TRUE(labels(Domain::User).isEmpty());
    EXPECT_EQ(launchctl({ QStringLiteral("load"), QStringLiteral("-F"), agent }).status, 0);
    EXPECT_EQ(labels(Domain::User), QStringList { "com.example.agent" });
}

TEST(LaunchctlTool, ThePropertyListsOwnDisabledKeyCountsWithoutAnOverride)
{
    const QString agent = writeJob(
        QStringLiteral("/Library/LaunchAgents/com.example.off.plist"), "com.example.off", { { "Disabled", true } });
    EXPECT_EQ(launchctl({ QStringLiteral("load"), agent }).status, 1);
    EXPECT_EQ(launchctl({ QStringLiteral("load"), QStringLiteral("-wF"), agent }).status, 0);
    EXPECT_EQ(labels(Domain::User), QStringList { "com.example.off" });
}

TEST(LaunchctlTool, SystemDaemonsNeedRoot)
{
    const QString daemon
        = writeJob(QStringLiteral("/Library/LaunchDaemons/com.example.daemon.plist"), "com.example.daemon");
    if (geteuid() != 0) {
        const auto refused = launchctl({ QStringLiteral("load"), QStringLiteral("-w"), daemon });
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.contains("Permission denied"));
        EXPECT_TRUE(labels(Domain::System).isEmpty());
    }
    const auto loaded = launchctlAsRoot({ QStringLiteral("load"), QStringLiteral("-w"), daemon });
    EXPECT_EQ(loaded.status, 0) << loaded.err.toStdString();
    EXPECT_EQ(labels(Domain::System), QStringList { "com.example.daemon" });
    EXPECT_TRUE(labels(Domain::User).isEmpty());
    EXPECT_EQ(launchctlAsRoot({ QStringLiteral("unload"), QStringLiteral("-w"), daemon }).status, 0);
    EXPECT_TRUE(labels(Domain::System).isEmpty());
    EXPECT_EQ(LaunchdJobStore::disabledOverride(Domain::System, "com.example.daemon"), true);
}

TEST(LaunchctlTool, FailsLoudlyOnWhatItCannotDo)
{
    ScriptTestUtil::writeFile(QStringLiteral("/Users/Shared/garbage.plist"), "not a plist");
    const QList<QStringList> calls = {
        { QStringLiteral("load"), QStringLiteral("/Users/Shared/garbage.plist") },
        { QStringLiteral("load"), QStringLiteral("/Users/Shared/missing.plist") },
        { QStringLiteral("load"), QStringLiteral("-x"), QStringLiteral("/Users/Shared/garbage.plist") },
        { QStringLiteral("load") },
        { QStringLiteral("bootstrap"), QStringLiteral("gui/501") },
        {},
    };
    for (const QStringList& arguments : calls) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const auto result = launchctl(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(result.err.isEmpty());
    }
}

} // namespace LaunchctlToolTestFile
