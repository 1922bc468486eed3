#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/LoginItems.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace TrashMonitoringTestFile {

using Settings = NSUserDefaultsSettings;

namespace {

const QString kHelperID = QStringLiteral("com.oruvex.Brisko-Pro-Helper");
const QString kKey = QStringLiteral("KEY_monitorTrashFolder");

// Fetched anew on each use, so no test keeps a reference across resetStandardUserDefaults.
Platform::UserDefaults& store()
{
    return Platform::UserDefaults::standardUserDefaults();
}

class TrashMonitoringTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each post appends its userInfo, so the size of m_posted is the number of posts so far
        // and its entries keep their order.
        Platform::NotificationCenter::defaultCenter().addObserver(m_token, QStringLiteral("HideRecommendationWithType"),
            [this](const Platform::Notification& n) { m_posted.push_back(n.userInfo); });
    }
    void TearDown() override
    {
        // The helper sleeps for 60 seconds, so it is normally still running here; it is killed and
        // given up to five seconds to end before its QProcess is destroyed.
        if (m_fakeHelper.state() != QProcess::NotRunning) {
            m_fakeHelper.kill();
            m_fakeHelper.waitForFinished(5000);
        }
    }

    // A running process that the workspace reports with the helper's
    // identifier, standing for a helper that stays alive.
    void startFakeHelper()
    {
        const QString bundle = QStringLiteral("/Applications/Fake Helper.app");
        const QString executable = bundle + QStringLiteral("/Contents/MacOS/helper");
        ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS")));
        ASSERT_TRUE(Platform::PropertyList::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
            QVariantMap { { QStringLiteral("CFBundleIdentifier"), kHelperID } }, Platform::PropertyList::Format::Xml));
        // The sleep program is copied into the bundle so that the running executable lies beside
        // the Info.plist carrying the helper's identifier; started from its own place, it would
        // have no link to that identifier.
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), executable));
        QFile::setPermissions(executable, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        m_fakeHelper.start(executable, { QStringLiteral("60") });
        // Starting a process is asynchronous, so this wait makes sure it exists before the test
        // asks about it.
        ASSERT_TRUE(m_fakeHelper.waitForStarted(10000));
    }

    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    std::vector<QVariantMap> m_posted;
    QProcess m_fakeHelper;
};

} // namespace

TEST_F(TrashMonitoringTest, FirstLaunchSwitchesMonitoringOnOnlyOnce)
{
    Settings::activateMonitorTrashFolder();
    EXPECT_TRUE(Platform::LoginItems::isLoginItemEnabled(kHelperID));
    EXPECT_EQ(store().objectForKey(kKey), QVariant(true));
    ASSERT_EQ(m_posted.size(), 1u);
    EXPECT_EQ(m_posted[0], (QVariantMap { { QStringLiteral("type"), 0 } }));

    // The user turns it off; the next launch leaves that choice alone.
    Settings::setMonitorTrashFolder(false);
    EXPECT_FALSE(Platform::LoginItems::isLoginItemEnabled(kHelperID));
    EXPECT_EQ(m_posted.size(), 2u) << "switching off posts too";
    // Resetting the shared defaults stands for the relaunch, so the next activation has to find
    // the user's choice in what was stored.
    Platform::UserDefaults::resetStandardUserDefaults();
    Settings::activateMonitorTrashFolder();
    // A stored false differs from a missing value, and that difference is what keeps activation
    // from switching monitoring on again.
    EXPECT_EQ(store().objectForKey(kKey), QVariant(false));
    EXPECT_FALSE(Platform::LoginItems::isLoginItemEnabled(kHelperID));
    EXPECT_EQ(m_posted.size(), 2u);
}

TEST_F(TrashMonitoringTest, StoredOnWithoutRunningHelperReadsOffAndRestartRegistersAgain)
{
    // Written straight to the store, since going through the setter could register the helper or
    // post before the check begins.
    store().setObject(kKey, true);
    store().synchronize();
    // The stored value is true, yet the setting reads off because no helper is running.
    EXPECT_FALSE(Settings::monitorTrashFolder());

    Settings::restartMonitorTrashFolderIfNeeded();
    EXPECT_TRUE(Platform::LoginItems::isLoginItemEnabled(kHelperID)) << "the helper is registered again";
    EXPECT_EQ(store().objectForKey(kKey), QVariant(true));
    EXPECT_TRUE(m_posted.empty());
}

TEST_F(TrashMonitoringTest, StoredOnWithRunningHelperReadsOnAndNeedsNoRestart)
{
    startFakeHelper();
    EXPECT_FALSE(Settings::monitorTrashFolder()) << "nothing stored counts as off";
    store().setObject(kKey, true);
    store().synchronize();
    EXPECT_TRUE(Settings::monitorTrashFolder());

    Settings::restartMonitorTrashFolderIfNeeded();
    // This test never registers the helper itself, so a registration found here could only come
    // from the restart call.
    EXPECT_FALSE(Platform::LoginItems::isLoginItemEnabled(kHelperID)) << "nothing was re-registered";
    EXPECT_EQ(m_fakeHelper.state(), QProcess::Running);
}

TEST_F(TrashMonitoringTest, StoredOffNeverRestarts)
{
    store().setObject(kKey, false);
    store().synchronize();
    Settings::restartMonitorTrashFolderIfNeeded();
    EXPECT_FALSE(Platform::LoginItems::isLoginItemEnabled(kHelperID));
    // Stricter than the check above: with no registry file, nothing was written, not even a
    // disabled entry.
    EXPECT_FALSE(QFile::exists(Platform::LoginItems::registryPath()));
}

TEST_F(TrashMonitoringTest, OfferingTheAlertButtonAgainHidesTheRecommendation)
{
    Settings::setShowMonitorTrashFolderAlertButton(false);
    EXPECT_TRUE(m_posted.empty());
    Settings::setShowMonitorTrashFolderAlertButton(true);
    ASSERT_EQ(m_posted.size(), 1u);
    // The userInfo is empty here, unlike the post from activation, which carries a type of 0.
    EXPECT_TRUE(m_posted[0].isEmpty());
    EXPECT_EQ(store().objectForKey(QStringLiteral("KEY_showMonitorTrashFolderAlertButton")), QVariant(true));
}

} // namespace TrashMonitoringTestFile
