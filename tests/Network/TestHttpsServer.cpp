/*
 * Takes TLS connections on the loopback address and answers them from a table of prepared
 * responses. The constructor sets the certificate and starts listening; serve then gathers a
 * connection's bytes until the header is complete, records the path, looks it up, writes the
 * answer and closes. A path absent from the table gets a 404.
 */
#include "TestHttpsServer.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>

#include <memory>

TestHttpsServer::TestHttpsServer(const TestCertificateAuthority& authority)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(authority.serverCertificate);
    tls.setPrivateKey(authority.serverKey);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
    // Port 0 lets the system pick a free port, which urlForPath reads back through port().
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl TestHttpsServer::urlForPath(const QString& path) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path));
}

void TestHttpsServer::serve(QSslSocket* socket)
{
    // Held by the lambda below, so a header that arrives in several pieces adds up across
    // readyRead signals.
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
        *request += socket->readAll();
        const qsizetype headerEnd = request->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> requestLine = request->left(request->indexOf("\r\n")).split(' ');
        request->clear();
        const QString path = requestLine.size() >= 2 ? QString::fromLatin1(requestLine.at(1)) : QString();
        m_requested.append(path);

        const Response response = m_responses.value(path, Response { 404, "not here" });
        // The path is already recorded here, and the connection stays open so that the client
        // waits.
        if (response.silent)
            return;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + " Test\r\n";
        answer += "Content-Type: application/octet-stream\r\n";
        answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n";
        answer += response.body;
        socket->write(answer);
        // Closing waits until the written answer has gone out.
        socket->disconnectFromHost();
    });
}
