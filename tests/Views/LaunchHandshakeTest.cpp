/*
 * Checks the exchange in which a program that has just been launched can be asked by a sibling to
 * start scanning. The manager announces its identifier over D-Bus, listens for a short while and
 * runs its block when a request with that same identifier comes. The tests play the sibling with
 * signals posted on a private bus, each request followed by a marker signal. Once the marker has
 * arrived, a count that has not moved means the request was ignored, not that it is late. The
 * manager is one shared object, so the fixture sets it up before each test.
 */
#include <gtest/gtest.h>

#include "PrivateSessionBus.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/DistributedNotificationCenter.h"
#include "Views/Main/StartScanningInLaunchedAppManager.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace LaunchHandshakeTestFile {

namespace {

using Manager = StartScanningInLaunchedAppManager;
// The identifier of application type 2, the type the tests launch as.
const QString kOwnIdentifier = QStringLiteral("com.oruvex.MondrakeIdentifierToStartScanning");

// What the sibling posts after each request: the bus delivers one sender's
// signals in order, so the request has reached the program once this has.
const QString kAfterRequest = QStringLiteral("com.oruvex.SiblingPostedAfterRequest");

// Both signals of a request go through the connection named "sibling", which makes them come from
// one sender, as the order behind kAfterRequest needs. A failed assertion leaves only this
// function; the caller then notices by the marker that does not arrive.
void post(const PrivateSessionBus& bus, const QString& name, const QString& object)
{
    QDBusConnection peer = QDBusConnection::connectToBus(bus.address(), QStringLiteral("sibling"));
    ASSERT_TRUE(peer.isConnected());
    QDBusMessage signal = QDBusMessage::createSignal(Platform::DistributedNotificationCenter::busPath(),
        Platform::DistributedNotificationCenter::busInterface(), QStringLiteral("Posted"));
    signal << name << object;
    ASSERT_TRUE(peer.send(signal));
}

// A sibling application on the same bus: it asks the launched program to
// start scanning.
void askToStartScanning(const PrivateSessionBus& bus, const QString& identifier)
{
    // The request has to go first: a marker sent ahead of it would end the wait before the request
    // was handled.
    post(bus, Manager::askToStartScanningNotificationName(), identifier);
    post(bus, kAfterRequest, QString());
}

class LaunchHandshakeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning());
        // In seconds. Short, so that the test of a late request can let the whole window run out.
        Manager::shared().setListeningDuration(0.6);
        Manager::shared().setStartScaningBlock([this] { ++requests; });
        Platform::DistributedNotificationCenter::defaultCenter().addObserver(token,
            Manager::didFinishLaunchingNotificationName(), QString(),
            [this](const QString&, const QString& object) { announced << object; });
        Platform::DistributedNotificationCenter::defaultCenter().addObserver(token, kAfterRequest, QString(),
            [this](const QString&, const QString&) { ++asksDelivered; });
    }

    // Asks as the sibling does; answers once the request has reached this
    // program.
    bool askAndWaitForDelivery(const QString& identifier)
    {
        // The count runs on through a test, so the wait is for growth and not for a fixed number:
        // a second request starts from 1 and waits for 2.
        const int before = asksDelivered;
        askToStartScanning(bus, identifier);
        return Platform::RunLoop::runUntil([&] { return asksDelivered > before; }, 30);
    }

    PrivateSessionBus bus;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    QStringList announced;
    int requests = 0;
    int asksDelivered = 0;
};

} // namespace

TEST_F(LaunchHandshakeTest, TheLaunchIsAnnouncedAndARequestWithinTheWindowIsTakenOnce)
{
    Manager::shared().appWithTypeDidFinishLaunching(2);
    EXPECT_TRUE(Manager::shared().isListening());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !announced.isEmpty(); }, 30));
    // Comparing the whole list also shows that the launch was announced once and not twice.
    EXPECT_EQ(announced, QStringList { kOwnIdentifier });

    // The identifier of type 3. It arrives but is meant for another application, so nothing is
    // counted and the window stays open.
    ASSERT_TRUE(askAndWaitForDelivery(QStringLiteral("com.oruvex.VarnholdIdentifierToStartScanning")));
    EXPECT_EQ(requests, 0);
    EXPECT_TRUE(Manager::shared().isListening());

    ASSERT_TRUE(askAndWaitForDelivery(kOwnIdentifier));
    EXPECT_EQ(requests, 1);
    // Taking the request ends the listening at once, so the same request sent again below leaves
    // the count at 1.
    EXPECT_FALSE(Manager::shared().isListening());
    ASSERT_TRUE(askAndWaitForDelivery(kOwnIdentifier));
    EXPECT_EQ(requests, 1);
}

TEST_F(LaunchHandshakeTest, ALateRequestIsNotSeen)
{
    Manager::shared().appWithTypeDidFinishLaunching(2);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !Manager::shared().isListening(); }, 30));
    // The fixture's own observer still hears the marker after the window has run out, so the
    // request was delivered and the 0 means it was not acted on.
    ASSERT_TRUE(askAndWaitForDelivery(kOwnIdentifier));
    EXPECT_EQ(requests, 0);
}

TEST(LaunchHandshake, TheIdentifiersOfTheFourApplications)
{
    EXPECT_EQ(Manager::startScanningIdentifierWithType(1), "com.oruvex.QuillonIdentifierToStartScanning");
    EXPECT_EQ(Manager::startScanningIdentifierWithType(2), kOwnIdentifier);
    EXPECT_EQ(Manager::startScanningIdentifierWithType(3), "com.oruvex.VarnholdIdentifierToStartScanning");
    EXPECT_EQ(Manager::startScanningIdentifierWithType(4), "com.oruvex.PellmarkIdentifierToStartScanning");
    // The types run from 1 to 4; the first one beyond them gives a null string, not merely an
    // empty one.
    EXPECT_TRUE(Manager::startScanningIdentifierWithType(5).isNull());
}

TEST(LaunchHandshake, WithoutASessionBusNothingIsPostedOrHeard)
{
    // A plain TEST without the fixture, so no private bus is started here. Without the address the
    // center is unavailable, the launch opens no listening window, and posting answers false.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(Platform::DistributedNotificationCenter::defaultCenter().isAvailable());
    Manager::shared().appWithTypeDidFinishLaunching(2);
    EXPECT_FALSE(Manager::shared().isListening());
    EXPECT_FALSE(Platform::DistributedNotificationCenter::defaultCenter().postNotificationName(
        Manager::didFinishLaunchingNotificationName(), kOwnIdentifier));
}

} // namespace LaunchHandshakeTestFile
