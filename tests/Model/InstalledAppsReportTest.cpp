// The report of installed applications at the end of a scan, against the
// loopback server: which applications it names, its client identifier, the
// record of what was reported, and consent.

#include "Core/PathsGenerator.h"
#include "Model/AppsList/InstalledAppsStorage.h"
#include "Network/AppRemoteSettings.h"
#include "Network/InstalledAppsCollector.h"
#include "Network/PromoManager.h"
#include "Network/RemoveDataCollector.h"
#include "Network/RemovedItemDataCollected.h"
#include "Network/ServerCommunication.h"
#include "Network/TQGoogleAnalytics.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ScanDriving.h"
#include "TestHttpsServer.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <memory>

namespace InstalledAppsReportTestFile {

namespace {

const QString kSwitches = QStringLiteral("/promo/mac-brisko/settings.dat");
const QString kInstalled = QStringLiteral("/actions/Mondrake/SaveInstalledAppsInfo.php");

// Asked of PathsGenerator at each call rather than kept in a constant, so the folder is looked up
// while a test runs and not when the program starts.
QString storagePath()
{
    return PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport()
        + QStringLiteral("/InstalledApps/storage.plist");
}

// googletest makes a new fixture for each test, so the server starts with no requests and the
// sample Mac is built again. SetUp leaves consent alone: a test that wants a report turns it on
// before its scan, because the end of the scan is what asks for the report.
class InstalledAppsReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // server or a built Mac.
        ASSERT_TRUE(m_server.isListening());
        m_server.useAsMakersWebSite();
        // Both switches are on: the first test also sends a report of removed items. A test that
        // needs another answer replaces it before its scan, while nothing has been asked yet.
        m_server.setResponse(kSwitches, { 200, R"({"ga-installed": true, "ga-removed": true})" });
        m_server.setResponse(kInstalled, { 200, "saved" });

        SampleMac mac;
        // Known to the knowledge base.
        mac.addApplication(
            { .name = QStringLiteral("Lumen Writer"), .bundleId = QStringLiteral("com.lumensoft.writer") });
        const QString boxed
            = mac.addApplication({ .name = QStringLiteral("Boxed"), .bundleId = QStringLiteral("com.example.boxed") });
        // The sandbox entitlement is what sets Boxed apart from Fresh, which is reported.
        mac.addPropertyList(boxed + QStringLiteral("/Contents/_CodeSignature/Entitlements.plist"),
            QVariantMap { { "com.apple.security.app-sandbox", true } }, false);
        mac.addApplication(
            { .name = QStringLiteral("Fresh"), .bundleId = QStringLiteral("com.example.fresh"), .version = "2.0" });
        // The same application twice: one entry.
        mac.addApplication({ .name = QStringLiteral("Twin"), .bundleId = QStringLiteral("com.example.twin") });
        mac.addApplication({ .name = QStringLiteral("Twin"),
            .bundleId = QStringLiteral("com.example.twin"),
            .folder = QStringLiteral("~/Applications") });
        ASSERT_TRUE(mac.build());
    }

    // Until the report asked for last was decided: its block on the pool
    // has put its question to the switches, which answer in order.
    bool waitForTheReportsDecision()
    {
        // The pool must be drained first: only then is the report's question certain to stand
        // ahead of the one put below, so that an answer to the second means the first was answered
        // too.
        if (!TestSupport::drainConcurrentPool())
            return false;
        // Shared with the callback by value, so an answer that comes after the 30 second limit
        // still has a live flag to set.
        auto answered = std::make_shared<std::atomic<bool>>(false);
        PromoManager::GetInstance()->remoteSettings()->requestValueForKey(
            gaInstalled, [answered](const QVariant&) { *answered = true; });
        return Platform::RunLoop::runUntil([&] { return answered->load(); }, 30);
    }

    void scan()
    {
        ScanDriving::ScanNotifications notifications;
        AppsListManager::GetInstance()->rescan();
        ASSERT_TRUE(ScanDriving::waitForScans(notifications, 1));
    }

    // The applications of every report received, "bundleId name version".
    QStringList reported(QString* uid = nullptr) const
    {
        QStringList apps;
        for (const auto& request : m_server.requests()) {
            if (request.path != kInstalled)
                continue;
            // The body is multipart: the JSON begins after the blank line that ends the part's
            // headers and stops before the closing boundary. With the blank line found at 90 and
            // the last "\r\n--" at 150, start is 94 and 56 bytes are taken.
            const qsizetype start = request.body.indexOf("\r\n\r\n") + 4;
            const QJsonObject report
                = QJsonDocument::fromJson(request.body.mid(start, request.body.lastIndexOf("\r\n--") - start)).object();
            // With several reports the last one's identifier stays; with none the caller's string
            // is untouched.
            if (uid)
                *uid = report.value("uid").toString();
            for (const auto& app : report.value("apps").toArray()) {
                const QJsonObject object = app.toObject();
                apps << QStringLiteral("%1 %2 %3")
                            .arg(object.value("bundleId").toString(), object.value("name").toString(),
                                object.value("version").toString());
            }
        }
        // Sorted so that a comparison does not depend on the order in which the scan found the
        // applications.
        apps.sort();
        return apps;
    }

    TestHttpsServer m_server;
};

} // namespace

TEST_F(InstalledAppsReportTest, OnlyNewUnknownApplicationsOutsideTheSandboxAreReportedOnce)
{
    NSUserDefaultsSettings::setSendAnonymousData(true);
    scan();
    ASSERT_TRUE(m_server.waitForRequests(1, 30, kInstalled));
    QString uid;
    // Of the five bundles added, Lumen Writer is left out as known and Boxed as sandboxed, and the
    // two Twins make one entry.
    EXPECT_EQ(reported(&uid), QStringList({ "com.example.fresh Fresh 2.0", "com.example.twin Twin 1.0" }));
    EXPECT_EQ(uid.size(), 36);
    EXPECT_EQ(uid, Platform::UserDefaults::standardUserDefaults().objectForKey("ga:user_id").toString());
    EXPECT_EQ(uid, TQGoogleAnalytics::shared().clientID());

    const auto stored = Platform::PropertyList::readFile(storagePath());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->toMap().value("version").toString(), "1");
    EXPECT_EQ(stored->toMap().value("content").toList().size(), 2);

    // A scan with nothing new sends nothing and leaves the record alone.
    const QDateTime written = QFileInfo(storagePath()).lastModified();
    // Counts transfers as they start, so one that has not yet reached the server would show as
    // well. The value before the second scan is the baseline.
    const int sent = Platform::URLSession::countOfTransfersStartedForTesting(kInstalled);
    scan();
    // Without this wait the checks below could pass merely because the report had not been decided
    // yet.
    ASSERT_TRUE(waitForTheReportsDecision());
    EXPECT_EQ(Platform::URLSession::countOfTransfersStartedForTesting(kInstalled), sent);
    EXPECT_EQ(m_server.requestCount(kInstalled), 1);
    // Still one request, though the switches were questioned for both scans and by the wait
    // itself: later questions are answered from the first reply.
    EXPECT_EQ(m_server.requestCount(kSwitches), 1);
    EXPECT_EQ(QFileInfo(storagePath()).lastModified(), written);

    // A report of removed items in the same run asks for the switches no more.
    int source = 0;
    // The address of a local variable serves as the key of the source; the variable outlives the
    // call.
    ServerCommunication::shared().removeDataCollector()->addData(RemovedItemDataCollected::CreateWithName(
        "Gone", "1.0", "com.example.gone", 0, RemovedItemDataCollected::GenerateSourceKeyUsingObject(&source)));
    ServerCommunication::shared().sendCollectedRemovedData();
    ASSERT_TRUE(m_server.waitForRequests(1, 10, QStringLiteral("/actions/Mondrake/SaveRemovedAppsInfo.php")));
    EXPECT_EQ(m_server.requestCount(kSwitches), 1);
}

TEST_F(InstalledAppsReportTest, TheRecordIsWrittenEvenWhenTheServerIsDown)
{
    m_server.setResponse(kInstalled, { 200, "", false, 0, true });
    NSUserDefaultsSettings::setSendAnonymousData(true);
    scan();
    ASSERT_TRUE(m_server.waitForRequests(1, 30, kInstalled));
    // The request reaching the server does not mean the record is on disk yet, so the run loop
    // turns until the file appears.
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return QFileInfo::exists(storagePath()); }, 10));
    const auto stored = Platform::PropertyList::readFile(storagePath());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->toMap().value("content").toList().size(), 2);
}

TEST_F(InstalledAppsReportTest, WithoutConsentNothingIsCollectedOrAsked)
{
    // A difference is checked, not a total, since the shared object may have counted requests of
    // earlier tests.
    const int64_t asked = ServerCommunication::shared().countOfInstalledAppsReportRequests();
    scan();
    // The end of the scan asked for the report, which went no further than
    // the consent, on the spot.
    EXPECT_EQ(ServerCommunication::shared().countOfInstalledAppsReportRequests(), asked + 1);
    // Whatever the end of the scan may have put on the main queue runs first, so that the absences
    // below mean something.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // No request at all, so not even the switches were fetched.
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(storagePath()));
    EXPECT_FALSE(ServerCommunication::shared().installedAppsCollector());
    EXPECT_FALSE(Platform::UserDefaults::standardUserDefaults().hasObjectForKey("ga:user_id"));
}

TEST_F(InstalledAppsReportTest, ASwitchThatIsOffCollectsNothing)
{
    // The value is the string "true", not the JSON boolean, and it counts as off.
    m_server.setResponse(kSwitches, { 200, R"({"ga-installed": "true"})" });
    NSUserDefaultsSettings::setSendAnonymousData(true);
    const int sent = Platform::URLSession::countOfTransfersStartedForTesting(kInstalled);
    scan();
    // The switches must have been asked for before their answer can be waited on; here that
    // request is the only one expected.
    ASSERT_TRUE(m_server.waitForRequests(1, 30, kSwitches));
    ASSERT_TRUE(waitForTheReportsDecision());
    EXPECT_EQ(Platform::URLSession::countOfTransfersStartedForTesting(kInstalled), sent);
    EXPECT_EQ(m_server.requestCount(kInstalled), 0);
    EXPECT_FALSE(QFileInfo::exists(storagePath()));
    EXPECT_FALSE(ServerCommunication::shared().installedAppsCollector());
}

} // namespace InstalledAppsReportTestFile
