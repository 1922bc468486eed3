#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <sys/types.h>

class QLocalServer;

namespace Platform {

// Opening files with an application that runs already, as the Mac's
// workspace does, in its two forms:
//
// - A later start of this program hands its paths to the first instance
//   and ends (the instance operations): the first instance listens on a
//   local socket only its user may reach. Main thread only.
// - Another program opens files with an application whose process it knows
//   (the static operations): the application listens on a local socket
//   named after its bundle identifier in the user's private temporary
//   folder (mode 0700, the user's own; anything else is refused). Both ends
//   check each other: the receiver takes requests only from processes of
//   its own user, and the sender talks only to the very process it meant
//   (its user and its executable, read from the kernel), never to whatever
//   else holds the socket's name. An application that does not run is
//   launched with the paths as its arguments.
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
    // Of either form, at most this many senders are heard at once, each for
    // 5 s at most; a connection beyond them is closed at once.
    static constexpr int kMaximumWaitingSenders = 32;

    // Receiving side of an application opened with files by others: listens
    // for the main bundle's identifier and hands each request's paths to the
    // handler on the main queue. Main thread only; false when the socket
    // cannot be set up (another instance listens already, or the folder is
    // not private).
    static bool startListening(Handler handler);
    static void stopListening();

    // Sending side, on any thread; waits at most a few seconds. The process
    // must be the user's own and run the bundle's executable.
    static bool sendToRunningInstance(const QStringList& paths, pid_t pid, const QString& bundlePath);
    // Sends to the first running instance of the bundle, else launches it
    // with the paths; false when neither worked.
    static bool openFilesWithApplication(const QStringList& paths, const QString& bundlePath);

    // The socket of a bundle identifier; null when the identifier cannot
    // name a file or the path would be too long for a socket.
    static QString socketPathForBundleIdentifier(const QString& bundleIdentifier);
    // Something stands where a running instance of the bundle identifier
    // listens. False means sendToRunningInstance cannot reach any process
    // of that identifier now: a cheap test before looking for one.
    static bool mayBeListening(const QString& bundleIdentifier);

    // The largest request a receiver of the static operations reads; longer
    // ones are refused whole.
    static constexpr qsizetype kMaximumRequestSize = 1 << 20;

private:
    void acceptConnections();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
    Handler m_handler;
    std::shared_ptr<int> m_waitingSenders = std::make_shared<int>(0);
};

} // namespace Platform
