#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>

#include "TestCertificateAuthority.h"

class QThread;

// A small HTTPS server on 127.0.0.1 for tests, on a thread of its own (so it
// answers while the test's main thread waits), with a certificate issued by
// the test's own authority. It records every request byte for byte and
// answers from a table of paths. Certificate checks stay on in the program:
// the test hands the authority to it (useAsMakersWebSite()).
class TestHttpsServer {
public:
    using Header = QPair<QByteArray, QByteArray>;

    struct Response {
        int status = 200;
        QByteArray body = {};
        // Accept the request but never answer it (until the server goes).
        bool silent = false;
        // Wait this long before answering.
        int delayMs = 0;
        // Close the connection instead of answering.
        bool drop = false;
        // Announce this Content-Length instead of the body's (negative:
        // the body's own).
        qint64 announcedLength = -1;
        // Sent besides Content-Length and Connection.
        QList<Header> headers = {};
    };

    struct Request {
        QByteArray method;
        // The request target as sent: path and query.
        QByteArray target;
        QString path;
        // In the order sent, names as sent.
        QList<Header> headers;
        // The body after the transfer encoding is undone.
        QByteArray body;
        // Everything the client sent for this request, headers and body.
        QByteArray raw;

        // The first header of that name, compared without case; null when
        // there is none.
        QByteArray header(const QByteArray& name) const;
        int headerCount(const QByteArray& name) const;
    };

    // A server with its certificate from the authority; the default one is
    // the process's own authority (sharedAuthority()).
    TestHttpsServer();
    explicit TestHttpsServer(const TestCertificateAuthority& authority);
    ~TestHttpsServer();

    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    // One authority for the whole test process.
    static const TestCertificateAuthority& sharedAuthority();

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "https://127.0.0.1:<port>"
    QString origin() const;
    // origin() followed by the path.
    QUrl urlForPath(const QString& path) const;

    // Makes this server the maker's web site of the program under test: the
    // host setting names it and the CA setting trusts its authority. Call it
    // before the program first builds its addresses.
    void useAsMakersWebSite() const;

    // Answers for a path (the target without its query; a target with its
    // query matches first). Without one: 404.
    void setResponse(const QString& path, const Response& response);
    void removeResponse(const QString& path);

    QList<Request> requests() const;
    // Paths asked for, in order.
    QStringList requestedPaths() const;
    int requestCount(const QString& path) const;
    // Forgets the requests seen so far.
    void clearRequests();

    // Connections whose encryption handshake has started, whole or not.
    int handshakesStarted() const { return m_handshakes.load(); }

    // Runs the main queue until at least `count` requests for the path (any
    // path when empty) have arrived whole, or the time is up.
    bool waitForRequests(int count, double timeoutSeconds, const QString& path = QString()) const;

private:
    class Worker;
    friend class Worker;

    Response responseFor(const QByteArray& target, const QString& path) const;
    void record(const Request& request);

    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
    QByteArray m_caPem;

    std::atomic<int> m_handshakes { 0 };

    mutable std::mutex m_mutex;
    QHash<QString, Response> m_responses;
    QList<Request> m_requests;
};
