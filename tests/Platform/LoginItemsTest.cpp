/*
 * Exercises the login item registry against real files and real processes: enabling a helper
 * writes a record to a per-user property list and starts the helper, and disabling removes the
 * record and stops a running one. A started helper is noticed through its standard output, which
 * it inherits, so enabling is wrapped in a redirection to a file that is polled afterwards. The
 * registry is checked both through LoginItems and by reading the property list directly. The
 * record counts and the check for an absent file hold only when no registry exists as a test
 * begins.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ServiceManagement/LoginItems.h"
#include "PlatformTestUtil.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace LoginItemsTestFile {

using Platform::LoginItems;
using Platform::PropertyList;

namespace {

const QString kHelperID = QStringLiteral("com.oruvex.Brisko-Pro-Helper");

QString helperExecutable()
{
    return TestSupport::mainAppBundlePath()
        + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app/Contents/MacOS/Brisko Helper");
}

// Runs the block with the process's standard output going to a file, so
// that what a helper started meanwhile prints (it inherits the output) can
// be read afterwards.
QString withCapturedOutput(const std::function<void()>& block)
{
    // The path is the same for each call, so O_TRUNC below matters: text left by an earlier test
    // would otherwise satisfy a later wait at once.
    const QString path = QStringLiteral("/tmp/login-items-output.txt");
    // Text still buffered belongs to the old output; unflushed, it would land in the capture file
    // after the switch.
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int fd = open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    dup2(fd, STDOUT_FILENO);
    close(fd);
    block();
    // Flushes what the block itself printed while the descriptor still points at the file.
    fflush(stdout);
    // Only this process gets its output back. A child started by the block holds its own copy of
    // the descriptor and goes on writing to the file after this function returns, which is why
    // callers wait for the text.
    dup2(saved, STDOUT_FILENO);
    close(saved);
    return path;
}

// Rereads the whole file on each check and keeps the run loop going meanwhile; false means the
// time ran out.
bool waitForText(const QString& path, const QByteArray& text, double seconds)
{
    return Platform::RunLoop::runUntil([&] { return PlatformTestUtil::readFile(path).contains(text); }, seconds);
}

// Bypasses LoginItems to see the raw records; a registry that cannot be read gives an empty list.
QVariantList registryRecords()
{
    const auto value = PropertyList::readFile(LoginItems::registryPath());
    return value ? value->toList() : QVariantList();
}

} // namespace

TEST(LoginItemsTest, RegistryIsPerUserUnderTheLaunchdFolder)
{
    EXPECT_EQ(LoginItems::registryPathForUser(501),
        QStringLiteral("/private/var/db/com.apple.xpc.launchd/loginitems.501.plist"));
    EXPECT_EQ(LoginItems::registryPath(), LoginItems::registryPathForUser(getuid()));
}

TEST(LoginItemsTest, FindsTheHelperInsideTheMainBundle)
{
    EXPECT_EQ(LoginItems::helperBundlePath(kHelperID),
        TestSupport::mainAppBundlePath() + QStringLiteral("/Contents/Library/LoginItems/Brisko Helper.app"));
    // The application's own identifier names no login item helper, so it gives null just as an
    // empty identifier does.
    EXPECT_TRUE(LoginItems::helperBundlePath(QStringLiteral("com.oruvex.Brisko-Pro")).isNull());
    EXPECT_TRUE(LoginItems::helperBundlePath(QString()).isNull());
}

TEST(LoginItemsTest, EnablingRecordsTheHelperOnceAndStartsIt)
{
    bool enabled = false;
    const QString output = withCapturedOutput([&] { enabled = LoginItems::setLoginItemEnabled(kHelperID, true); });
    ASSERT_TRUE(enabled);
    EXPECT_TRUE(waitForText(output, "com.oruvex.Brisko-Pro-Helper", 30)) << "the helper was not started";

    EXPECT_TRUE(LoginItems::isLoginItemEnabled(kHelperID));
    ASSERT_TRUE(LoginItems::setLoginItemEnabled(kHelperID, true));
    const auto items = LoginItems::registeredLoginItems();
    ASSERT_EQ(items.size(), 1) << "enabling twice keeps one record";
    EXPECT_EQ(items[0].label, kHelperID);
    EXPECT_EQ(items[0].program, helperExecutable());

    // A real property list, readable by a reader that is not ours.
    const QByteArray xml = PlatformTestUtil::plistutilXml(LoginItems::registryPath());
    EXPECT_TRUE(xml.contains("<key>Label</key>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<string>com.oruvex.Brisko-Pro-Helper</string>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<key>Program</key>")) << xml.toStdString();
}

TEST(LoginItemsTest, DisablingRemovesOnlyThatRecord)
{
    const QVariantMap other { { QStringLiteral("Label"), QStringLiteral("com.example.other") },
        { QStringLiteral("Program"), QStringLiteral("/Applications/Other.app/Contents/MacOS/Other") } };
    // No enabling has run yet in this test, so the folder is created before the foreign record is
    // written by hand.
    QDir().mkpath(QFileInfo(LoginItems::registryPath()).path());
    ASSERT_TRUE(PropertyList::writeFile(LoginItems::registryPath(), QVariantList { other }, PropertyList::Format::Xml));

    ASSERT_TRUE(LoginItems::setLoginItemEnabled(kHelperID, true));
    EXPECT_EQ(registryRecords().size(), 2);

    ASSERT_TRUE(LoginItems::setLoginItemEnabled(kHelperID, false));
    EXPECT_FALSE(LoginItems::isLoginItemEnabled(kHelperID));
    // Comparing whole records shows that the other entry kept both its keys and values, not merely
    // that one record is left.
    EXPECT_EQ(registryRecords(), QVariantList { other });
    // Disabling what is not registered still succeeds and changes nothing.
    EXPECT_TRUE(LoginItems::setLoginItemEnabled(kHelperID, false));
    EXPECT_EQ(registryRecords(), QVariantList { other });
}

TEST(LoginItemsTest, AnIdentifierWithoutHelperInTheMainBundleIsRefused)
{
    for (const bool enable : { true, false }) {
        EXPECT_FALSE(LoginItems::setLoginItemEnabled(QStringLiteral("com.example.stranger"), enable));
        EXPECT_FALSE(LoginItems::setLoginItemEnabled(QString(), enable));
    }
    // A refusal must come before any writing: not even an empty registry may appear.
    EXPECT_FALSE(QFile::exists(LoginItems::registryPath()));
    EXPECT_TRUE(LoginItems::registeredLoginItems().isEmpty());
}

TEST(LoginItemsTest, ARunningHelperIsNotStartedAgainAndIsStoppedOnDisabling)
{
    // A process that the workspace reports with the helper's identifier.
    const QString bundle = QStringLiteral("/Applications/Running Helper.app");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/helper");
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS")));
    ASSERT_TRUE(PropertyList::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("CFBundleIdentifier"), kHelperID } }, PropertyList::Format::Xml));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), executable));
    QFile::setPermissions(executable, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcess running;
    // Sixty seconds outlast the waits of 2 and 20 seconds below, so an end seen there is not
    // simply the sleep running out.
    running.start(executable, { QStringLiteral("60") });
    ASSERT_TRUE(running.waitForStarted(10000));

    bool enabled = false;
    const QString output = withCapturedOutput([&] { enabled = LoginItems::setLoginItemEnabled(kHelperID, true); });
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(LoginItems::isLoginItemEnabled(kHelperID));
    EXPECT_FALSE(waitForText(output, "com.oruvex.Brisko-Pro-Helper", 2)) << "a second helper was started";

    ASSERT_TRUE(LoginItems::setLoginItemEnabled(kHelperID, false));
    ASSERT_TRUE(running.waitForFinished(20000)) << "the running helper was not stopped";
    // QProcess reports CrashExit for a process ended by a signal; a sleep that finished by itself
    // would give NormalExit.
    EXPECT_EQ(running.exitStatus(), QProcess::CrashExit);
}

} // namespace LoginItemsTestFile
