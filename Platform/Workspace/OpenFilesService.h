#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;

namespace Platform {

// Opening files with the running program: the first instance listens on a
// local socket only its user may reach; a later start hands its paths to
// it and ends, as the Mac hands files to the application that is already
// open. Main thread only.
class OpenFilesService {
public:
    using Handler = std::function<void(const QStringList& paths)>;

    explicit OpenFilesService(QString name = defaultName());
    ~OpenFilesService();
    OpenFilesService(const OpenFilesService&) = delete;
    OpenFilesService& operator=(const OpenFilesService&) = delete;

    // The socket's name for this user.
    static QString defaultName();

    // Hands the paths to a running instance; false when none listens (a
    // socket left by an instance that ended counts as none).
    bool handOver(const QStringList& paths) const;

    // Listens for later starts; each one's paths (none for a plain start)
    // reach the handler on the main loop. False when the socket cannot be
    // made.
    bool listen(Handler handler);
    bool isListening() const;

    // The paths of a hand-over's message: UTF-8 texts each ended by a zero
    // byte; empty pieces are skipped.
    static QStringList pathsFromMessage(const QByteArray& message);

    // A hand-over larger than this is dropped unread.
    static constexpr qint64 kMaximumMessageSize = 1024 * 1024;

private:
    void acceptConnections();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
    Handler m_handler;
};

} // namespace Platform
