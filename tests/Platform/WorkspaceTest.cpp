/*
 * Checks how Workspace ties executables, bundle identifiers and running processes to application
 * bundles. The path rule is tested on plain strings and the identifier lookup on a made-up set of
 * applications. The remaining tests write a bundle, copy a real program into it, start it and look
 * for its process id in the list of running applications. The fixture owns the started processes
 * and ends them after each test, so a program started in one test does not run on into the next.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Workspace/Workspace.h"
#include "PlatformTestUtil.h"
#include "fixtures/SampleMac.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <optional>

namespace WorkspaceTestFile {

using Platform::RunningApplication;
using Platform::Workspace;

namespace {

// A real program (a copy of sleep) placed at the path, so that the kernel
// reports that path as the process's executable.
void installSleeper(const QString& executablePath)
{
    // The copy below doesn't create folders, so the parent must exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(executablePath).path()));
    // QFile::copy refuses to overwrite, so a file left at this path would make it fail. The result
    // is ignored because usually there is nothing to remove.
    QFile::remove(executablePath);
    // A symbolic link would not do: the kernel would report its target, /usr/bin/sleep, which lies
    // outside any bundle.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), executablePath));
    ASSERT_TRUE(QFile::setPermissions(
        executablePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void writeInfo(const QString& bundlePath, const QVariantMap& info)
{
    ASSERT_TRUE(QDir().mkpath(bundlePath + QStringLiteral("/Contents")));
    ASSERT_TRUE(Platform::PropertyList::writeFile(
        bundlePath + QStringLiteral("/Contents/Info.plist"), info, Platform::PropertyList::Format::Xml));
}

// Takes a new listing at each call, so a test can ask again after a process has ended. Nothing is
// returned when the process is unknown or isn't counted as an application.
std::optional<RunningApplication> findPid(qint64 pid)
{
    const auto apps = Workspace::runningApplications();
    const auto it
        = std::find_if(apps.begin(), apps.end(), [&](const RunningApplication& app) { return app.pid == pid; });
    if (it == apps.end())
        return std::nullopt;
    // Returned as a copy, since the list it was found in ends with this function.
    return *it;
}

class WorkspaceTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so no sleeper outlives its test. A process that has
    // already finished passes through without harm, as kill() then has nothing to do.
    void TearDown() override
    {
        for (QProcess* process : m_processes) {
            process->kill();
            process->waitForFinished(5000);
            delete process;
        }
    }

    // The fixture keeps ownership; callers must not delete the pointer. The sleeper gets 60
    // seconds, which must outlast the checks made while it runs.
    QProcess* start(const QString& program)
    {
        auto* process = new QProcess;
        // Stored before the start, so that TearDown also deletes a process that failed to start.
        m_processes.push_back(process);
        process->start(program, { QStringLiteral("60") });
        EXPECT_TRUE(process->waitForStarted(10000)) << program.toStdString();
        return process;
    }

    std::vector<QProcess*> m_processes;
};

} // namespace

// The innermost bundle wins: the helper inside Main.app answers with Main Helper.app, not with
// Main.app. The rejected paths each break one condition, such as a missing Contents folder, a
// folder without the .app ending, a bundle with no name before .app, no file name after MacOS/ or
// a path that isn't absolute.
TEST(WorkspaceBundlePath, ExecutableMustSitInContentsMacOSOfAnAppFolder)
{
    // A null second value means that no bundle is expected.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "/Applications/Notes.app/Contents/MacOS/Notes", "/Applications/Notes.app" },
        { "/Applications/Main.app/Contents/Library/LoginItems/Main Helper.app/Contents/MacOS/Main Helper",
            "/Applications/Main.app/Contents/Library/LoginItems/Main Helper.app" },
        { "/Users/me/Applications/Tool.app/Contents/MacOS/tool", "/Users/me/Applications/Tool.app" },
        { "/usr/bin/sleep", nullptr },
        { "/Applications/Notes.app/Contents/Resources/tool", nullptr },
        { "/Applications/Notes.app/MacOS/Notes", nullptr },
        { "/Applications/Notes/Contents/MacOS/Notes", nullptr },
        { "/Applications/.app/Contents/MacOS/x", nullptr },
        { "/Applications/Notes.app/Contents/MacOS/", nullptr },
        { "Notes.app/Contents/MacOS/Notes", nullptr },
        { "", nullptr },
    };
    for (const auto& [executable, bundle] : cases) {
        const QString answer = Workspace::applicationBundlePathForExecutable(QString::fromUtf8(executable));
        if (bundle) {
            EXPECT_EQ(answer, QString::fromUtf8(bundle)) << executable;
        } else {
            // Asks for a null string, which is stricter than an empty one.
            EXPECT_TRUE(answer.isNull()) << executable << " gave " << answer.toStdString();
        }
    }
}

TEST(WorkspaceApplicationLookup, SeveralIdentifiersGetTheAnswersOfOneAtATime)
{
    // Registered applications, helpers only a walk of the applications finds
    // (one inside a suite's folder), a name in another case, none and an
    // unknown identifier, in no particular order.
    SampleMac mac;
    mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes" });
    mac.addApplication({ .name = "Chat", .bundleId = "com.example.chat" });
    // The paths returned for the helpers are kept as the expected answers, so the test doesn't
    // repeat how they are put together.
    const QString chatHelper = mac.addApplication({ .name = "Chat Helper",
        .bundleId = "com.example.chat.helper",
        .folder = "/Applications/Chat.app/Contents/Library/LoginItems" });
    mac.addApplication({ .name = "Tool", .bundleId = "com.example.tool", .folder = "/Applications/Suite" });
    const QString toolAgent = mac.addApplication({ .name = "Tool Agent",
        .bundleId = "com.example.tool.agent",
        .folder = "/Applications/Suite/Tool.app/Contents/Library/LoginItems" });
    ASSERT_TRUE(mac.build());

    // Answers must line up with the questions by position. The agent stands at both ends and is
    // answered twice, and the helper is found in either case of letters. The empty and unknown
    // identifiers keep their places with an empty answer, so the list doesn't get shorter.
    const QStringList identifiers { "com.example.tool.agent", "", "com.example.notes", "org.example.missing",
        "COM.EXAMPLE.CHAT.HELPER", "com.example.chat.helper", "com.example.tool.agent" };
    const QStringList expected { toolAgent, QString(), "/Applications/Notes.app", QString(), chatHelper, chatHelper,
        toolAgent };
    EXPECT_EQ(Workspace::absolutePathsForAppBundlesWithIdentifiers(identifiers), expected);
    // The lookup of one identifier must agree with the lookup of many, entry by entry.
    for (qsizetype index = 0; index < identifiers.size(); ++index)
        EXPECT_EQ(Workspace::absolutePathForAppBundleWithIdentifier(identifiers[index]), expected[index])
            << identifiers[index].toStdString();
    EXPECT_TRUE(Workspace::absolutePathsForAppBundlesWithIdentifiers({}).isEmpty());
}

TEST_F(WorkspaceTest, ListsBundledProcessesWithTheirIdentifiers)
{
    const QString bundle = QStringLiteral("/Applications/Sleeper.app");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/sleeper");
    writeInfo(bundle, { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.sleeper") } });
    installSleeper(executable);
    const QString anonymousBundle = QStringLiteral("/Applications/Anonymous.app");
    // Has a name but no identifier. The process must still be listed, with an empty identifier.
    writeInfo(anonymousBundle, { { QStringLiteral("CFBundleName"), QStringLiteral("Anonymous") } });
    installSleeper(anonymousBundle + QStringLiteral("/Contents/MacOS/anonymous"));
    // The same program outside any .app folder, to show that the place and not the program
    // decides.
    const QString loose = QStringLiteral("/Applications/Loose/sleeper");
    installSleeper(loose);

    QProcess* bundled = start(executable);
    QProcess* anonymous = start(anonymousBundle + QStringLiteral("/Contents/MacOS/anonymous"));
    QProcess* outside = start(loose);

    const auto found = findPid(bundled->processId());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bundleIdentifier, QStringLiteral("com.example.sleeper"));
    EXPECT_EQ(found->bundlePath, bundle);
    EXPECT_EQ(found->executablePath, executable);

    const auto unnamed = findPid(anonymous->processId());
    ASSERT_TRUE(unnamed);
    EXPECT_TRUE(unnamed->bundleIdentifier.isEmpty());
    EXPECT_EQ(unnamed->bundlePath, anonymousBundle);

    EXPECT_FALSE(findPid(outside->processId())) << "a program outside any bundle is no application";
    EXPECT_FALSE(findPid(QCoreApplication::applicationPid())) << "the test program lies outside any bundle";
}

TEST_F(WorkspaceTest, AFinishedProcessIsNoLongerListed)
{
    const QString bundle = QStringLiteral("/Applications/Brief.app");
    writeInfo(bundle, { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.brief") } });
    installSleeper(bundle + QStringLiteral("/Contents/MacOS/brief"));
    QProcess* process = start(bundle + QStringLiteral("/Contents/MacOS/brief"));
    const qint64 pid = process->processId();
    // Makes sure the process was listed while it ran; otherwise the last check would also pass for
    // one that never appeared.
    ASSERT_TRUE(findPid(pid));

    process->kill();
    // kill() only sends the signal. Waiting lets the process end and be collected, so its id is
    // gone before the list is read again.
    ASSERT_TRUE(process->waitForFinished(10000));
    EXPECT_FALSE(findPid(pid));
}

} // namespace WorkspaceTestFile
