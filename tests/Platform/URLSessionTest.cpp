/*
 * Drives URLSession against an HTTPS server running in the test itself and checks both ends of a
 * transfer. A test registers a response for a path, builds a request with requestFor and passes it
 * to load, which turns the run loop until the answer arrives on the main queue. What the client
 * got is then compared with what the server recorded. The last test uses the blocking call
 * instead, from the main thread and from a serial queue.
 */
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TestHttpsServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <optional>

namespace URLSessionTestFile {

using Platform::URLRequest;
using Platform::URLResponse;
using Platform::URLSession;

namespace {

class URLSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no case waits on a server that
        // never came up.
        ASSERT_TRUE(m_server.isListening());
        m_server.useAsMakersWebSite();
    }

    // Runs the transfer and answers its response, delivered on the main queue.
    URLResponse load(URLRequest request)
    {
        // Empty means no answer yet, which a default response could not tell apart from a failed
        // transfer.
        std::optional<URLResponse> response;
        bool onMain = false;
        URLSession::dataTask(std::move(request), Platform::DispatchQueue::main(), [&](URLResponse answer) {
            onMain = Platform::DispatchQueue::isMainThread();
            response = std::move(answer);
        });
        // The answer is queued for this very thread, so the run loop has to turn here; simply
        // blocking would keep the answer from being delivered.
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return response.has_value(); }, 30));
        EXPECT_TRUE(onMain);
        // After a timeout the test has already failed, and the caller still gets a default
        // response to look at.
        return response.value_or(URLResponse {});
    }

    URLRequest requestFor(const QString& path) const
    {
        URLRequest request;
        request.url = m_server.urlForPath(path);
        return request;
    }

    TestHttpsServer m_server;
};

} // namespace

TEST_F(URLSessionTest, AGetReadsTheBodyAndTheServerSeesTheRequestAsSent)
{
    m_server.setResponse("/a.xml", { 200, "<news/>" });
    URLRequest request = requestFor("/a.xml?x=1");
    request.headers = { { "X-Probe", "one" } };
    const URLResponse response = load(request);
    EXPECT_TRUE(response.isSuccess()) << response.errorText.toStdString();
    EXPECT_EQ(response.body, "<news/>");

    const QList<TestHttpsServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "GET");
    // The target keeps the query while the path drops it, and the response registered for the bare
    // path still answered.
    EXPECT_EQ(requests[0].target, "/a.xml?x=1");
    EXPECT_EQ(requests[0].path, "/a.xml");
    // Header names match whatever their case: sent as X-Probe, found as x-probe.
    EXPECT_EQ(requests[0].header("x-probe"), "one");
    EXPECT_TRUE(requests[0].header("Cookie").isNull());
    EXPECT_TRUE(requests[0].body.isEmpty());
}

// Nothing turns the certificate check off: a server whose authority the
// settings do not name is refused, and so is every address that is not https.
TEST_F(URLSessionTest, OnlyVerifiedHttpsIsLoaded)
{
    m_server.setResponse("/a", { 200, "x" });
    // Success here first shows that the session works, so the refusal below comes from the other
    // authority.
    EXPECT_TRUE(load(requestFor("/a")).isSuccess());

    const TestCertificateAuthority stranger = TestCertificateAuthority::create();
    TestHttpsServer untrusted(stranger);
    // The server would answer with a body, so an empty one on the client shows that nothing was
    // passed on.
    untrusted.setResponse("/a", { 200, "secret" });
    URLRequest request;
    request.url = untrusted.urlForPath("/a");
    URLResponse response = load(request);
    EXPECT_FALSE(response.completed);
    EXPECT_TRUE(response.body.isEmpty());

    // In turn: the wrong scheme, a local file, no scheme at all, and https with an empty host.
    for (const char* address : { "http://127.0.0.1/a", "file:///etc/passwd", "/relative", "https:///nohost" }) {
        request.url = QUrl(QString::fromLatin1(address));
        response = load(request);
        EXPECT_FALSE(response.completed) << address;
    }

    // Once the setting no longer names the authority, its server is not
    // trusted either, even after an earlier transfer.
    Platform::UserDefaults::standardUserDefaults().removeObjectForKey(URLSession::kTrustedCertificatesKey);
    EXPECT_FALSE(load(requestFor("/a")).completed);
}

// Limits on size, time and the connection itself: each gives a failure
// without a body.
TEST_F(URLSessionTest, TransfersEndWithinTheirLimits)
{
    struct Case {
        const char* name;
        TestHttpsServer::Response response;
        qint64 maxBytes;
        double idleSeconds;
    };
    // Each row breaks one limit. The first body has only five bytes, so it is the announced
    // 1048576 that exceeds 1000. Rows that do not test time get 20 idle seconds, still below the
    // 30 that load waits.
    const Case cases[] = {
        { "announced too large", { 200, "small", false, 0, false, 1 << 20 }, 1000, 20 },
        { "body too large", { 200, QByteArray(5000, 'x') }, 1000, 20 },
        { "server too slow", { 200, "late", false, 3000 }, 1000, 0.3 },
        { "silent server", { 200, "never", true }, 1000, 0.3 },
        { "dropped", { 200, "", false, 0, true }, 1000, 20 },
        { "error status", { 500, "oops" }, 1000, 20 },
    };
    for (const Case& c : cases) {
        m_server.setResponse("/limit", c.response);
        URLRequest request = requestFor("/limit");
        request.maxResponseBytes = c.maxBytes;
        request.idleTimeoutSeconds = c.idleSeconds;
        const URLResponse response = load(request);
        EXPECT_FALSE(response.isSuccess()) << c.name;
        // This holds for the error status too: its four bytes fit the limit, yet they are not
        // handed over.
        EXPECT_TRUE(response.body.isEmpty()) << c.name;
    }
    // At the limit exactly is whole.
    m_server.setResponse("/limit", { 200, QByteArray(1000, 'y') });
    // 1000 bytes against a limit of 1000 must pass, so only a body beyond the limit may be
    // refused.
    URLRequest request = requestFor("/limit");
    request.maxResponseBytes = 1000;
    EXPECT_TRUE(load(request).isSuccess());
}

TEST_F(URLSessionTest, ABodyIsStreamedFromItsFileByteForByte)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QByteArray body;
    // The pattern repeats every 251 bytes, a prime, so a block lost, repeated or swapped at a
    // power-of-two size shows up in the comparison.
    for (int i = 0; i < 300000; ++i)
        body += char(i % 251);
    QFile file(folder.filePath("body"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    // Closing flushes the last bytes before the transfer opens the file by its path.
    file.close();

    m_server.setResponse("/post", { 200, "thanks" });
    URLRequest request = requestFor("/post");
    request.method = "POST";
    request.bodyFilePath = file.fileName();
    request.headers
        = { { "Content-Type", "application/octet-stream" }, { "Content-Length", QByteArray::number(body.size()) } };
    EXPECT_TRUE(load(request).isSuccess());
    const QList<TestHttpsServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Content-Length"), QByteArray::number(body.size()));
    EXPECT_EQ(requests[0].body, body);
}

TEST_F(URLSessionTest, ARedirectToAnotherOriginIsNotFollowed)
{
    TestHttpsServer other;
    other.setResponse("/b", { 200, "elsewhere" });
    m_server.setResponse(
        "/a", { 302, "", false, 0, false, -1, { { "Location", other.urlForPath("/b").toEncoded() } } });
    const URLResponse response = load(requestFor("/a"));
    EXPECT_FALSE(response.isSuccess());
    // The missing success alone could be the 302 itself; the empty record proves the other server
    // was not contacted.
    EXPECT_EQ(other.requests().size(), 0);

    // A relative address stays on the same origin, so this redirect is followed to its end.
    m_server.setResponse("/c", { 302, "", false, 0, false, -1, { { "Location", "/d" } } });
    m_server.setResponse("/d", { 200, "same site" });
    EXPECT_EQ(load(requestFor("/c")).body, "same site");
}

TEST_F(URLSessionTest, SynchronousLoadingWorksOnAQueueAndNeverOnTheMainThread)
{
    m_server.setResponse("/s", { 200, "sync" });
    // The test body runs on the main thread, where the call gives up instead of blocking.
    const URLResponse onMain = URLSession::loadSynchronously(requestFor("/s"));
    EXPECT_FALSE(onMain.completed);

    URLResponse onQueue;
    std::atomic<bool> done { false };
    const URLRequest request = requestFor("/s");
    Platform::DispatchQueue::createSerial("test.sync")->async([&, request] {
        onQueue = URLSession::loadSynchronously(request);
        done = true;
    });
    // The queue sets the flag after storing the response, so once it reads true the response can
    // be read from this thread.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done.load(); }, 30));
    EXPECT_EQ(onQueue.body, "sync");
    // One request in all: the refused call on the main thread sent nothing.
    EXPECT_EQ(m_server.requestCount("/s"), 1);
}

} // namespace URLSessionTestFile
