#include "Core/NSUserDefaultsSettings.h"
#include "Network/AppRemoteSettings.h"
#include "Network/PromoManager.h"
#include "Network/RemoveDataCollector.h"
#include "Network/RemovedItemDataCollected.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/URLSession.h"
#include "TestHttpsServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <memory>

namespace ServerCommunicationTestFile {

namespace {

const QString kSwitches = QStringLiteral("/promo/mac-brisko/settings.dat");
const QString kRemoved = QStringLiteral("/actions/Mondrake/SaveRemovedAppsInfo.php");

class ServerCommunicationTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        m_server.useAsMakersWebSite();
        m_server.setResponse(kSwitches, { 200, R"({"ga-removed": true, "ga-installed": true})" });
        m_server.setResponse(kRemoved, { 200, "saved" });
        ServerCommunication::setConsentDialogPresenter([this] { ++m_asked; });
        // Its page downloaders make first checks of their own, at their own
        // time: the tests count only the requests of the reports.
        PromoManager::GetInstance();
    }
    void TearDown() override { ServerCommunication::setConsentDialogPresenter({}); }

    static ServerCommunication& sender() { return ServerCommunication::shared(); }

    // A record as a removed application leaves it; each call stands for
    // another removed item.
    void removeItem(const QString& name)
    {
        m_sources.push_back(std::make_shared<int>(0));
        sender().removeDataCollector()->addData(RemovedItemDataCollected::CreateWithName(name, "1.0",
            "com.example." + name.toLower(), RemovedItemDataCollected::DeletedBundleTypeApplication,
            RemovedItemDataCollected::GenerateSourceKeyUsingObject(m_sources.back().get())));
    }

    // Ends a removal run and runs what it left to the main queue (the
    // consent dialog). A report it sends is waited for by the test.
    void endRemovalRun()
    {
        sender().sendCollectedRemovedData();
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }

    // The requests of the reports and of the switches they read.
    int reportRequests() const { return m_server.requestCount(kSwitches) + m_server.requestCount(kRemoved); }

    QStringList namesSent() const
    {
        QStringList names;
        for (const auto& request : m_server.requests()) {
            if (request.path != kRemoved)
                continue;
            const qsizetype start = request.body.indexOf("\r\n\r\n") + 4;
            const qsizetype end = request.body.lastIndexOf("\r\n--");
            const QJsonArray records = QJsonDocument::fromJson(request.body.mid(start, end - start)).array();
            for (const auto& record : records)
                names << record.toObject().value("name").toString();
        }
        names.sort();
        return names;
    }

    TestHttpsServer m_server;
    int m_asked = 0;
    std::vector<std::shared_ptr<int>> m_sources;
};

} // namespace

// The first removal with records and no decision asks and sends nothing; a
// second removal before the answer asks again and its records wait too.
TEST_F(ServerCommunicationTest, WithoutADecisionTheDialogAsksAndNothingLeaves)
{
    endRemovalRun();
    EXPECT_EQ(m_asked, 0) << "a run without records asks nothing";

    removeItem("Alpha");
    endRemovalRun();
    EXPECT_EQ(m_asked, 1);
    removeItem("Beta");
    endRemovalRun();
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(reportRequests(), 0);
    EXPECT_EQ(sender().removeDataCollector()->records().size(), 2u);

    // The dialog closes with Agree: both runs' records go out together.
    NSUserDefaultsSettings::setSendAnonymousData(true);
    endRemovalRun();
    ASSERT_TRUE(m_server.waitForRequests(1, 10, kRemoved));
    EXPECT_EQ(namesSent(), QStringList({ "Alpha", "Beta" }));
    EXPECT_FALSE(sender().removeDataCollector()->hasData());
    EXPECT_EQ(m_asked, 2);
    EXPECT_EQ(m_server.requestCount(kSwitches), 1);
}

TEST_F(ServerCommunicationTest, DecliningDropsTheRecordsAndNothingIsEverSent)
{
    removeItem("Alpha");
    endRemovalRun();
    NSUserDefaultsSettings::setSendAnonymousData(false);
    endRemovalRun();
    EXPECT_FALSE(sender().removeDataCollector()->hasData());
    removeItem("Gamma");
    endRemovalRun();
    EXPECT_FALSE(sender().removeDataCollector()->hasData());
    EXPECT_EQ(m_asked, 1);
    // Not even the switches are asked for.
    EXPECT_EQ(reportRequests(), 0);
}

// With consent, a switch given as a text (even "true") is off: the records
// are dropped without a request.
TEST_F(ServerCommunicationTest, ASwitchThatIsOffDropsTheReportWithoutARequest)
{
    m_server.setResponse(kSwitches, { 200, R"({"ga-removed": "true"})" });
    NSUserDefaultsSettings::setSendAnonymousData(true);
    const int sent = Platform::URLSession::countOfTransfersStartedForTesting(kRemoved);
    removeItem("Alpha");
    endRemovalRun();
    EXPECT_TRUE(m_server.waitForRequests(1, 10, kSwitches));
    // The switches answer their questions in order: once a question asked
    // now is answered, the report's answer was acted on.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    PromoManager::GetInstance()->remoteSettings()->requestValueForKey(
        gaRemoved, [answered](const QVariant&) { *answered = true; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return answered->load(); }, 30));
    EXPECT_EQ(Platform::URLSession::countOfTransfersStartedForTesting(kRemoved), sent);
    EXPECT_EQ(m_server.requestCount(kRemoved), 0);
    EXPECT_FALSE(sender().removeDataCollector()->hasData());
}

// Without consent the report of installed applications asks nothing of the
// web site and makes no collector.
TEST_F(ServerCommunicationTest, InstalledApplicationsNeedConsentFirst)
{
    sender().fillAndSendCollectedInstalledApps();
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(reportRequests(), 0);
    EXPECT_FALSE(sender().installedAppsCollector());
    EXPECT_EQ(m_asked, 0);
}

TEST(RemovedItemRecords, RecordsBecomeTheReportsObjects)
{
    RemoveDataCollector collector;
    EXPECT_FALSE(collector.buildJSON().has_value());
    collector.addData(nullptr);
    EXPECT_FALSE(collector.hasData());

    int first = 0;
    int second = 0;
    const auto keyOf
        = [](const int& object) { return RemovedItemDataCollected::GenerateSourceKeyUsingObject(&object); };
    collector.addData(RemovedItemDataCollected::CreateWithName("Old", "1", "com.x", 0, keyOf(first)));
    collector.addData(RemovedItemDataCollected::CreateWithName("New", "2", "com.x", 0, keyOf(first)));
    collector.addData(RemovedItemDataCollected::CreateWithName(QString(), QString(), QString(), 9, keyOf(second)));
    const QByteArray json = collector.buildJSON().value();
    EXPECT_FALSE(json.contains(' '));
    const QJsonArray records = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(records.size(), 2);
    QStringList described;
    for (const auto& record : records)
        described << QString::fromUtf8(QJsonDocument(record.toObject()).toJson(QJsonDocument::Compact));
    described.sort();
    EXPECT_EQ(described,
        QStringList({ R"({"bundleId":"com.x","name":"New","type":"a","version":"2"})", R"({"type":"bef"})" }));

    const char* codes[] = { "a", "as", "la", "li", "ss", "pp", "ip", "w", "bes", "bef", "bec", "beo", "unknown" };
    for (int type = 0; type < 13; ++type)
        EXPECT_EQ(RemovedItemDataCollected::stringRepresentationOfDeletedBundleType(type), QString(codes[type]));
    EXPECT_FALSE(RemovedItemDataCollected::stringRepresentationOfDeletedBundleType(13).has_value());
    EXPECT_FALSE(RemovedItemDataCollected::stringRepresentationOfDeletedBundleType(-1).has_value());
    EXPECT_EQ(RemovedItemDataCollected::CreateWithName("n", QString(), QString(), 40, "k")->toJSON(),
        QJsonObject({ { "name", "n" } }));
}

} // namespace ServerCommunicationTestFile
