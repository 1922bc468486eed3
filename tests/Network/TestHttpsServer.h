#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslServer>
#include <QStringList>
#include <QUrl>

#include "TestCertificateAuthority.h"

// A small HTTPS server on 127.0.0.1 for tests, on the main thread's event
// loop: it answers GET requests from a table of paths, one request per
// connection, and remembers the paths asked for.
class TestHttpsServer : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        // Accept the request but never answer it.
        bool silent = false;
    };

    explicit TestHttpsServer(const TestCertificateAuthority& authority);

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // https://127.0.0.1:<port><path>
    QUrl urlForPath(const QString& path) const;

    void setResponse(const QString& path, const Response& response) { m_responses.insert(path, response); }
    const QStringList& requestedPaths() const { return m_requested; }

private:
    void serve(QSslSocket* socket);

    QSslServer m_server;
    QHash<QString, Response> m_responses;
    QStringList m_requested;
};
