#include "Platform/Dispatch/RunLoop.h"
#include "TestHttpsServer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ThreadMisuseCheckTestFile {

namespace {

// Runs the block on the thread, waiting for it.
void runOn(QObject& object, const std::function<void()>& block)
{
    QMetaObject::invokeMethod(&object, block, Qt::BlockingQueuedConnection);
}

} // namespace

// An object used from a thread other than its own fails the case that did
// it, whichever thread Qt said so on.
TEST(ThreadMisuseCheckTest, AnObjectUsedFromAnotherThreadFailsTheCase)
{
    struct Misuse {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Misuse> misuses {
        { "a child made on another thread for a parent of this one",
            [] {
                QObject parent;
                std::thread([&parent] { QObject child(&parent); }).join();
            } },
        { "a timer of another thread stopped from this one",
            [] {
                QThread thread;
                thread.start();
                QObject onThread;
                onThread.moveToThread(&thread);
                QTimer* timer = nullptr;
                runOn(onThread, [&timer] {
                    timer = new QTimer;
                    timer->start(60000);
                });
                timer->stop();
                runOn(onThread, [timer] { delete timer; });
                thread.quit();
                thread.wait();
            } },
    };
    for (const Misuse& misuse : misuses) {
        SCOPED_TRACE(misuse.what);
        EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(misuse.make(), "used from a thread other than its own");
    }
}

// The loopback server let go of while a client is in its handshake (a
// page's first check still under way as a case ends) stops the handshake's
// timer on the server's own thread.
TEST(ThreadMisuseCheckTest, TheLoopbackServerEndsAHandshakeUnderWayOnItsOwnThread)
{
    auto server = std::make_unique<TestHttpsServer>();
    ASSERT_TRUE(server->isListening());
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server->port());
    ASSERT_TRUE(client.waitForConnected(30000));
    // The head of a handshake record and nothing more: the server waits
    // for the rest of the client's greeting.
    client.write(QByteArray::fromHex("1603010200"));
    ASSERT_TRUE(client.waitForBytesWritten(30000));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return server->handshakesStarted() == 1; }, 30.0));
    server.reset();
}

} // namespace ThreadMisuseCheckTestFile
