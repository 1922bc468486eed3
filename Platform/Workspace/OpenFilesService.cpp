#include "Platform/Workspace/OpenFilesService.h"

#include <QtEndian>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <unistd.h>

namespace Platform {

namespace {

constexpr int kTimeoutMs = 2000;

} // namespace

OpenFilesService::OpenFilesService(QString name)
    : m_name(std::move(name))
{
}

OpenFilesService::~OpenFilesService() = default;

QString OpenFilesService::defaultName()
{
    return QStringLiteral("com.oruvex.Brisko.open-files.%1").arg(::getuid());
}

bool OpenFilesService::handOver(const QStringList& paths) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    // The paths in UTF-8, each ended by a zero byte (which no path holds),
    // after the message's length.
    QByteArray message;
    for (const QString& path : paths)
        message += path.toUtf8() + '\0';
    const qint64 size = qToBigEndian(qint64(message.size()));
    socket.write(reinterpret_cast<const char*>(&size), sizeof size);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kTimeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

QStringList OpenFilesService::pathsFromMessage(const QByteArray& message)
{
    QStringList paths;
    for (const QByteArray& path : message.split('\0')) {
        if (!path.isEmpty())
            paths << QString::fromUtf8(path);
    }
    return paths;
}

bool OpenFilesService::listen(Handler handler)
{
    m_handler = std::move(handler);
    m_server = std::make_unique<QLocalServer>();
    // Only this user may hand files to the program.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket an ended instance left behind; a live one answered the
        // hand-over before we got here.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            m_server.reset();
            return false;
        }
    }
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { acceptConnections(); });
    return true;
}

bool OpenFilesService::isListening() const
{
    return m_server && m_server->isListening();
}

void OpenFilesService::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto read = [this, socket = QPointer<QLocalSocket>(socket)] {
            if (!socket || socket->bytesAvailable() < qint64(sizeof(qint64)))
                return;
            qint64 size = 0;
            socket->peek(reinterpret_cast<char*>(&size), sizeof size);
            size = qFromBigEndian(size);
            if (size < 0 || size > kMaximumMessageSize) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < qint64(sizeof size) + size)
                return;
            socket->skip(sizeof size);
            const QByteArray message = socket->read(size);
            socket->disconnectFromServer();
            if (m_handler)
                m_handler(pathsFromMessage(message));
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
        read();
    }
}

} // namespace Platform
