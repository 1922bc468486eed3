/*
 * Serves canned HTTPS answers from a worker object that lives on its own thread. Bytes gather per
 * connection until they parse as a whole request, which is recorded and then answered from the
 * response table, after which the connection gets no second request. The test's thread and the
 * server's thread share the table and the request list under one mutex, while the handshake count
 * is atomic. The constructor returns only once listening has been tried, and the destructor waits
 * for the thread to end.
 */
#include "TestHttpsServer.h"

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/URLSession.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Network/PromoSettings.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

#include <optional>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Test";
    }
}

// What a connection has received so far, parsed as far as it goes.
struct Incoming {
    QByteArray buffer;
    bool done = false;
};

// The body of a chunked transfer from `start`, or none while incomplete;
// `end` receives the offset after the last chunk.
std::optional<QByteArray> dechunk(const QByteArray& buffer, qsizetype start, qsizetype& end)
{
    QByteArray body;
    qsizetype position = start;
    // For "5\r\nhello\r\n0\r\n\r\n" the first size line moves position to 3, the body takes bytes
    // 3 to 7 and position becomes 10. The zero chunk then moves it to 13, the blank line is found
    // there, and end is 15.
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", position);
        if (lineEnd < 0)
            return std::nullopt;
        QByteArray sizeText = buffer.mid(position, lineEnd - position);
        // A chunk extension after the semicolon is not part of the size.
        if (const qsizetype semicolon = sizeText.indexOf(';'); semicolon >= 0)
            sizeText.truncate(semicolon);
        bool ok = false;
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        position = lineEnd + 2;
        if (size == 0) {
            const qsizetype trailerEnd = buffer.indexOf("\r\n", position);
            if (trailerEnd < 0)
                return std::nullopt;
            end = trailerEnd + 2;
            return body;
        }
        // The extra 2 is the line break after the data, so a chunk counts only once that has
        // arrived too.
        if (buffer.size() < position + size + 2)
            return std::nullopt;
        body += buffer.mid(position, size);
        position += size + 2;
    }
}

// A whole request at the start of the buffer, or none while incomplete.
std::optional<TestHttpsServer::Request> parseRequest(const QByteArray& buffer)
{
    // Called again from the first byte each time more data arrives, so it keeps no state between
    // calls.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    TestHttpsServer::Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // Splitting at the line feed leaves a carriage return, which trimmed() removes. value() gives
    // an empty array for a missing part instead of reading out of range.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const qsizetype query = request.target.indexOf('?');
    request.path = QString::fromLatin1(query < 0 ? request.target : request.target.left(query));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
        const qsizetype colon = line.indexOf(':');
        // Lines without a colon, or with nothing before it, are skipped.
        if (colon > 0)
            request.headers.append({ line.left(colon), line.mid(colon + 1).trimmed() });
    }
    const qsizetype bodyStart = headerEnd + 4;
    qsizetype end = bodyStart;
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        std::optional<QByteArray> body = dechunk(buffer, bodyStart, end);
        if (!body)
            return std::nullopt;
        request.body = *body;
    } else {
        // Without a Content-Length the conversion yields 0, so the request is whole as soon as its
        // headers are.
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (buffer.size() < bodyStart + length)
            return std::nullopt;
        request.body = buffer.mid(bodyStart, length);
        end = bodyStart + length;
    }
    // Cut at the end of this request; bytes received beyond it are left out.
    request.raw = buffer.left(end);
    return request;
}

QByteArray answerFor(const TestHttpsServer::Response& response)
{
    QByteArray answer
        = "HTTP/1.1 " + QByteArray::number(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        answer += name + ": " + value + "\r\n";
    // Announcing 100 for a body of 5 bytes makes the client see the connection close 95 bytes
    // early.
    const qint64 length = response.announcedLength >= 0 ? response.announcedLength : response.body.size();
    answer += "Content-Length: " + QByteArray::number(length) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    answer += response.body;
    return answer;
}

} // namespace

// Lives on the server's thread with the listening socket and the connections.
class TestHttpsServer::Worker : public QObject {
public:
    Worker(TestHttpsServer& owner, const TestCertificateAuthority& authority)
        : m_owner(owner)
        , m_server(new QSslServer(this))
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(authority.serverCertificate);
        tls.setPrivateKey(authority.serverKey);
        // The server asks clients for no certificate; this does not affect the client's check of
        // the server.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server->setSslConfiguration(tls);
        connect(m_server, &QSslServer::startedEncryptionHandshake, this, [this] { ++m_owner.m_handshakes; });
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // Connections become pending here only after their handshake succeeds, so the
            // handshake count can be higher than the number served.
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(static_cast<QSslSocket*>(socket));
        });
    }

    // On the server's thread.
    quint16 listen() { return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0; }

private:
    void serve(QSslSocket* socket)
    {
        // Shared with the readyRead handler, which keeps it alive as long as the socket's
        // connection to that handler.
        auto incoming = std::make_shared<Incoming>();
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, incoming] {
            incoming->buffer += socket->readAll();
            // Later bytes are still read but never parsed, so a connection records one request at
            // most.
            if (incoming->done)
                return;
            const std::optional<Request> request = parseRequest(incoming->buffer);
            if (!request)
                return;
            incoming->done = true;
            // Recorded before answering, so a test that has its answer also finds the request in
            // requests().
            m_owner.record(*request);
            answer(socket, m_owner.responseFor(request->target, request->path));
        });
    }

    static void answer(QSslSocket* socket, const Response& response)
    {
        if (response.silent)
            return;
        // Holds its own copy of the response, because a delayed answer runs after the caller's has
        // gone.
        auto send = [socket, response] {
            if (response.drop) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            socket->write(answerFor(response));
            // Closes only after the written bytes have been sent, unlike abort() above.
            socket->disconnectFromHost();
        };
        // With the socket as context, the timer's call is dropped if the client leaves and the
        // socket is deleted first.
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, socket, send);
        else
            send();
    }

    TestHttpsServer& m_owner;
    QSslServer* m_server;
};

QByteArray TestHttpsServer::Request::header(const QByteArray& name) const
{
    for (const auto& [headerName, value] : headers) {
        if (headerName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

int TestHttpsServer::Request::headerCount(const QByteArray& name) const
{
    int count = 0;
    for (const auto& header : headers)
        count += header.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

TestHttpsServer::TestHttpsServer()
    : TestHttpsServer(sharedAuthority())
{
}

TestHttpsServer::TestHttpsServer(const TestCertificateAuthority& authority)
    : m_caPem(authority.caCertificate.toPem())
{
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("test-https-server"));
    // Has no parent, since an object with one cannot be moved to another thread. Its QSslServer is
    // a child and moves along.
    m_worker = new Worker(*this, authority);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    // Listening must happen on the thread that will use the socket. The blocking call means m_port
    // is set before the constructor returns, with 0 for failure; without a started thread it would
    // wait forever.
    QMetaObject::invokeMethod(
        m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

TestHttpsServer::~TestHttpsServer()
{
    // The listening socket and the connections go on their own thread: a
    // connection still in its handshake holds a timer of that thread, which
    // no other thread may stop (not even once the thread has ended).
    // A thread that ends deletes what was let go of on it before it is done.
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->quit();
    // The worker refers to this object's mutex and tables, so it must be gone before the members
    // are destroyed.
    m_thread->wait();
    m_worker = nullptr;
    delete m_thread;
}

const TestCertificateAuthority& TestHttpsServer::sharedAuthority()
{
    // Made on first use, and just once even if several threads arrive together.
    static const TestCertificateAuthority authority = TestCertificateAuthority::create();
    return authority;
}

QString TestHttpsServer::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

QUrl TestHttpsServer::urlForPath(const QString& path) const
{
    // The path is appended as it stands, so it needs its leading slash.
    return QUrl(origin() + path);
}

void TestHttpsServer::useAsMakersWebSite() const
{
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    defaults.setObject(PromoSettings::kHostKey, origin());
    defaults.setObject(Platform::URLSession::kTrustedCertificatesKey, QString::fromLatin1(m_caPem));
    defaults.synchronize();
}

void TestHttpsServer::setResponse(const QString& path, const Response& response)
{
    std::lock_guard lock(m_mutex);
    // Replaces an earlier answer for the same key, which may include a query, such as "/a?x=1".
    m_responses.insert(path, response);
}

void TestHttpsServer::removeResponse(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_responses.remove(path);
}

QList<TestHttpsServer::Request> TestHttpsServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // Hands back a copy made under the lock, so the caller can walk it while new requests arrive.
    return m_requests;
}

QStringList TestHttpsServer::requestedPaths() const
{
    std::lock_guard lock(m_mutex);
    QStringList paths;
    for (const Request& request : m_requests)
        paths.append(request.path);
    return paths;
}

int TestHttpsServer::requestCount(const QString& path) const
{
    // requestedPaths() takes the mutex, which is not recursive, so it must not be held here.
    return int(requestedPaths().count(path));
}

void TestHttpsServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool TestHttpsServer::waitForRequests(int count, double timeoutSeconds, const QString& path) const
{
    // Counts from the last clearRequests(), so requests that came before the wait count too. The
    // lock is taken anew for each check, leaving the server free to record in between.
    return Platform::RunLoop::runUntil(
        [&] { return (path.isEmpty() ? int(requests().size()) : requestCount(path)) >= count; }, timeoutSeconds);
}

TestHttpsServer::Response TestHttpsServer::responseFor(const QByteArray& target, const QString& path) const
{
    std::lock_guard lock(m_mutex);
    // A request for "/a?x=1" tries that whole key first, then "/a", then falls back to 404.
    const auto exact = m_responses.constFind(QString::fromLatin1(target));
    if (exact != m_responses.constEnd())
        return *exact;
    return m_responses.value(path, Response { 404, "not here" });
}

void TestHttpsServer::record(const Request& request)
{
    std::lock_guard lock(m_mutex);
    m_requests.append(request);
}
