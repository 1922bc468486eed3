/*
 * Passes file paths between processes of one user over local sockets, in two separate ways. An
 * instance of the service sends or receives a message with its length in front, under a given name
 * and without a reply; listen() removes a socket that is in its way without testing it, so
 * handOver() has to be tried first. The static functions use a socket named after a bundle
 * identifier in a private folder, check the process at the other end, and wait for a short reply.
 * Both receivers share the limit on waiting senders and the check of the peer's user.
 */
#include "Platform/Workspace/OpenFilesService.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {

namespace {

// Bounds each single wait of a hand-over, for the connection and for each step of writing, not the
// hand-over as a whole.
constexpr int kTimeoutMs = 2000;
constexpr int kSenderTimeoutMs = 5000;

// Keeps a sender's connection while it is one of the few waiting at once,
// and for 5 s at most: a sender that sends part of its message and stops
// would otherwise hold its descriptor for as long as the program runs, and
// enough of them would leave the program none for its own files.
bool admitSender(QLocalSocket* socket, const std::shared_ptr<int>& waiting)
{
    // A refused socket is turned away before it is counted, so it must not reach the line that
    // counts down.
    if (*waiting >= OpenFilesService::kMaximumWaitingSenders) {
        socket->abort();
        socket->deleteLater();
        return false;
    }
    ++*waiting;
    // Counting down on destruction covers every way a connection can end. The lambda holds its own
    // share of the counter, which therefore stays valid even if the listener goes first.
    QObject::connect(socket, &QObject::destroyed, [waiting] { --*waiting; });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context, so a socket deleted earlier takes the pending call with
    // it.
    QTimer::singleShot(kSenderTimeoutMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    return true;
}

// The process at the other end of a connected local socket runs as this
// user.
bool peerIsSameUser(int fd, struct ucred* credentials)
{
    socklen_t length = sizeof(*credentials);
    // The kernel supplies these credentials, not the peer's own message. The process id filled in
    // along with the user is what sendToRunningInstance() compares.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, credentials, &length) == 0 && credentials->uid == getuid();
}

} // namespace

OpenFilesService::OpenFilesService(QString name)
    : m_name(std::move(name))
{
}

OpenFilesService::~OpenFilesService() = default;

QString OpenFilesService::defaultName()
{
    // The user id in the name keeps the instances of different users apart.
    return QStringLiteral("com.oruvex.Brisko.open-files.%1").arg(::getuid());
}

bool OpenFilesService::handOver(const QStringList& paths) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    // The socket's name lies in the temporary folder, which other users may
    // share: the paths go only to a listener of this user.
    struct ucred credentials { };
    if (!peerIsSameUser(int(socket.socketDescriptor()), &credentials))
        return false;
    // The paths in UTF-8, each ended by a zero byte (which no path holds),
    // after the message's length. A relative path names a file of this
    // start's folder, not of the running instance's: it goes absolute.
    QByteArray message;
    // An empty path stays empty instead of becoming the current folder; the receiver drops it.
    for (const QString& path : paths)
        message += (path.isEmpty() ? path : QDir::current().absoluteFilePath(path)).toUtf8() + '\0';
    // For the one path "/a" the message is 3 bytes, so the 8 bytes of length hold 3 in big-endian
    // order and 11 bytes go out in all.
    const qint64 size = qToBigEndian(qint64(message.size()));
    socket.write(reinterpret_cast<const char*>(&size), sizeof size);
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kTimeoutMs))
            return false;
    }
    socket.disconnectFromServer();
    // True means the bytes were written out. The receiver sends no answer, so this does not tell
    // whether it opened the files.
    return true;
}

QStringList OpenFilesService::pathsFromMessage(const QByteArray& message)
{
    QStringList paths;
    // The zero byte after the last path leaves an empty piece at the end: "/a", zero, "/b", zero
    // splits into "/a", "/b" and "". Empty pieces are skipped.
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
    // The server is the context as well as the sender, so no call comes once it has been
    // destroyed.
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] { acceptConnections(); });
    return true;
}

bool OpenFilesService::isListening() const
{
    return m_server && m_server->isListening();
}

void OpenFilesService::acceptConnections()
{
    // One signal may stand for several connections, so the queue is emptied each time.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!admitSender(socket, m_waitingSenders))
            continue;
        // Only this user may hand files to the program, whatever the
        // socket file's mode.
        struct ucred credentials { };
        if (!peerIsSameUser(int(socket->socketDescriptor()), &credentials)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Runs at each arrival of data and takes nothing out until the message is complete; until
        // then the socket's own buffer holds the part received.
        auto read = [this, socket = QPointer<QLocalSocket>(socket)] {
            if (!socket || socket->bytesAvailable() < qint64(sizeof(qint64)))
                return;
            qint64 size = 0;
            // Peeking leaves the length in place, so the next call can read it again if the rest
            // has not come yet.
            socket->peek(reinterpret_cast<char*>(&size), sizeof size);
            size = qFromBigEndian(size);
            // The length is the sender's claim, so it is checked before anything is awaited or
            // read on the strength of it.
            if (size < 0 || size > kMaximumMessageSize) {
                socket->abort();
                return;
            }
            // With a length of 3 this waits until 8 + 3 = 11 bytes are there.
            if (socket->bytesAvailable() < qint64(sizeof size) + size)
                return;
            socket->skip(sizeof size);
            const QByteArray message = socket->read(size);
            socket->disconnectFromServer();
            if (m_handler)
                m_handler(pathsFromMessage(message));
        };
        QObject::connect(socket, &QLocalSocket::readyRead, socket, read);
        // Data may have come before the signal was connected, and no further signal need follow
        // for it, so the first look is made by hand.
        read();
    }
}

// The static operations: opening files with an application whose process
// is known, both ends checking each other.
namespace {

// Opens each request of the static operations; decodeRequest() refuses anything that does not
// begin with it.
const QByteArray kMagic = QByteArrayLiteral("BRISKO-OPEN-FILES 1\n");
const QByteArray kAccepted = QByteArrayLiteral("OK\n");
// Applies to each blocking socket call, not to a whole exchange.
constexpr int kTimeoutSeconds = 5;

// The user's temporary folder, only when no one else can enter it.
QString privateFolder()
{
    const QString folder = FileManager::temporaryDirectory();
    struct stat st { };
    // The mode must give group and others nothing: 0700 passes, 0750 does not. lstat also refuses
    // a link in the folder's place. The empty result leaves both ends without a socket path.
    if (lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()
        || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

bool isPlainName(const QString& name)
{
    // The name becomes part of a file name, so it must not be able to lead out of the folder or
    // cut the path short.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString realExecutable(pid_t pid)
{
    char buffer[PATH_MAX] = {};
    // The link names the program file the process really runs. If it cannot be read the result is
    // empty, which matches no expected executable, since the sender refuses an empty one
    // beforehand.
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t length = readlink(link.constData(), buffer, sizeof(buffer) - 1);
    return length > 0 ? QString::fromUtf8(buffer, int(length)) : QString();
}

QString canonicalExecutableOfBundle(const QString& bundlePath)
{
    const auto bundle = Bundle::bundleWithPath(bundlePath);
    const QString executable = bundle ? bundle->executablePath() : QString();
    // Links are resolved so that the path can be compared with the one the kernel reports for a
    // process. A file that does not exist gives an empty string.
    return executable.isEmpty() ? QString() : QFileInfo(executable).canonicalFilePath();
}

QByteArray encodeRequest(const QStringList& paths)
{
    // The paths "/a" and "/b" give the opening line, "/a", zero, "/b", zero. The final empty
    // record is not added here but by the sender.
    QByteArray request = kMagic;
    for (const QString& path : paths) {
        request += path.toUtf8();
        request += '\0';
    }
    return request;
}

// The paths of a complete request; none when it is not one.
std::optional<QStringList> decodeRequest(const QByteArray& request)
{
    // The opening line alone is a valid request without paths. Anything after it must end with a
    // zero byte, which is why the search in the loop below always finds one.
    if (!request.startsWith(kMagic) || (request.size() > kMagic.size() && !request.endsWith('\0')))
        return std::nullopt;
    QStringList paths;
    qsizetype start = kMagic.size();
    while (start < request.size()) {
        const qsizetype end = request.indexOf('\0', start);
        // An empty record marks the end of a request, so one among the paths makes it invalid.
        if (end == start)
            return std::nullopt;
        paths.append(QString::fromUtf8(request.constData() + start, end - start));
        start = end + 1;
    }
    return paths;
}

bool writeAll(int fd, const QByteArray& data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the peer into an error instead of a signal that would end the process.
        const ssize_t n = send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

int connectTo(const QString& socketPath)
{
    const QByteArray encoded = QFile::encodeName(socketPath);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A path as long as the field is refused too: the zeroed address must keep at least one zero
    // byte after the path.
    if (encoded.size() >= qsizetype(sizeof(address.sun_path)))
        return -1;
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    timeval timeout { kTimeoutSeconds, 0 };
    // Set before connecting, because on Linux the send timeout also bounds a connect that has to
    // wait. The caller owns the descriptor returned.
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One listening instance per process.
class Listener : public QObject {
public:
    Listener(OpenFilesService::Handler handler)
        : m_handler(std::move(handler))
    {
        // Must come before listen(), as the option is applied when the socket is created.
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&m_server, &QLocalServer::newConnection, this, &Listener::acceptConnections);
    }

    bool listen(const QString& socketPath)
    {
        if (m_server.listen(socketPath))
            return true;
        // A socket file without a listener is what an instance that ended
        // abruptly leaves behind.
        const int fd = connectTo(socketPath);
        // Something answered, so the socket belongs to a live listener: it is left alone and this
        // start fails.
        if (fd >= 0) {
            ::close(fd);
            return false;
        }
        QLocalServer::removeServer(socketPath);
        return m_server.listen(socketPath);
    }

private:
    void acceptConnections()
    {
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            if (!admitSender(socket, m_waitingSenders))
                continue;
            struct ucred credentials { };
            if (!peerIsSameUser(int(socket->socketDescriptor()), &credentials)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // Each connection has its own buffer, shared with the lambda so that it lasts as long
            // as the signal connection.
            auto buffer = std::make_shared<QByteArray>();
            QPointer<QLocalSocket> guarded(socket);
            connect(socket, &QLocalSocket::readyRead, this, [this, guarded, buffer] {
                if (guarded)
                    readFrom(guarded, *buffer);
            });
        }
    }

    void readFrom(QLocalSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        // This format has no length in front, so the limit is applied to what has arrived so far.
        if (buffer.size() > kMagic.size() + OpenFilesService::kMaximumRequestSize) {
            socket->abort();
            return;
        }
        // The sender ends its request with a final empty record.
        if (!buffer.endsWith(QByteArrayLiteral("\0\0")) && buffer != kMagic + '\0')
            return;
        // Removes the empty record, leaving the form decodeRequest() takes.
        buffer.chop(1);
        const auto paths = decodeRequest(buffer);
        if (!paths) {
            socket->abort();
            return;
        }
        // The reply confirms that the request was understood, before the handler has run.
        socket->write(kAccepted);
        socket->flush();
        socket->disconnectFromServer();
        // The queued call gets a copy of the handler, so it does not depend on this listener still
        // being there when it runs.
        Handler handler = m_handler;
        dispatchAsyncMain([handler, paths = *paths] { handler(paths); });
    }

    using Handler = OpenFilesService::Handler;
    Handler m_handler;
    std::shared_ptr<int> m_waitingSenders = std::make_shared<int>(0);
    QLocalServer m_server;
};

// Owns the process's listener; resetting or replacing it destroys the old one and its server.
std::unique_ptr<Listener>& listenerSlot()
{
    static std::unique_ptr<Listener> listener;
    return listener;
}

} // namespace

QString OpenFilesService::socketPathForBundleIdentifier(const QString& bundleIdentifier)
{
    const QString folder = privateFolder();
    if (folder.isEmpty() || !isPlainName(bundleIdentifier))
        return {};
    const QString path = folder + QLatin1Char('/') + bundleIdentifier + QStringLiteral(".openfiles");
    // The same limit as in connectTo(), so a path that could not be connected to is never handed
    // out.
    if (QFile::encodeName(path).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return {};
    return path;
}

bool OpenFilesService::mayBeListening(const QString& bundleIdentifier)
{
    const QString socketPath = socketPathForBundleIdentifier(bundleIdentifier);
    struct stat st { };
    // Only a hint: a socket file left behind by an ended instance also counts. It saves a caller
    // from connecting where there is no file at all.
    return !socketPath.isEmpty() && lstat(QFile::encodeName(socketPath).constData(), &st) == 0;
}

bool OpenFilesService::startListening(Handler handler)
{
    if (!handler || !DispatchQueue::isMainThread())
        return false;
    const QString socketPath = socketPathForBundleIdentifier(Bundle::mainBundle()->bundleIdentifier());
    if (socketPath.isEmpty())
        return false;
    // Kept in a local until it listens, so a failed start leaves the slot as it was.
    auto listener = std::make_unique<Listener>(std::move(handler));
    if (!listener->listen(socketPath))
        return false;
    listenerSlot() = std::move(listener);
    return true;
}

void OpenFilesService::stopListening()
{
    listenerSlot().reset();
}

bool OpenFilesService::sendToRunningInstance(const QStringList& paths, pid_t pid, const QString& bundlePath)
{
    const auto bundle = Bundle::bundleWithPath(bundlePath);
    const QString expectedExecutable = canonicalExecutableOfBundle(bundlePath);
    const QString socketPath = bundle ? socketPathForBundleIdentifier(bundle->bundleIdentifier()) : QString();
    if (pid <= 0 || expectedExecutable.isEmpty() || socketPath.isEmpty())
        return false;
    // An empty path would read as the end of the request, and a zero byte inside one would split
    // it in two. One such path refuses the whole list.
    for (const QString& path : paths) {
        if (path.isEmpty() || path.contains(QChar(0)))
            return false;
    }
    // The added zero byte is the final empty record the receiver waits for.
    const QByteArray request = encodeRequest(paths) + '\0';
    if (request.size() > kMagic.size() + kMaximumRequestSize)
        return false;
    const int fd = connectTo(socketPath);
    if (fd < 0)
        return false;
    struct ucred credentials { };
    // The order matters: user, process id and executable are all checked before the first byte is
    // written, so the paths go only to the process the caller meant.
    bool delivered = peerIsSameUser(fd, &credentials) && credentials.pid == pid
        && realExecutable(pid) == expectedExecutable && writeAll(fd, request);
    if (delivered) {
        // Closes the sending direction only; the reply can still be received.
        shutdown(fd, SHUT_WR);
        char reply[8] = {};
        qsizetype received = 0;
        // The 3 bytes of the reply may come in parts. A timeout or a closed connection ends the
        // loop early, and the comparison below then fails.
        while (received < kAccepted.size()) {
            const ssize_t n = recv(fd, reply + received, size_t(kAccepted.size() - received), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            received += n;
        }
        delivered = QByteArray(reply, received) == kAccepted;
    }
    ::close(fd);
    return delivered;
}

bool OpenFilesService::openFilesWithApplication(const QStringList& paths, const QString& bundlePath)
{
    const QString executable = canonicalExecutableOfBundle(bundlePath);
    if (executable.isEmpty())
        return false;
    for (const RunningApplication& app : Workspace::runningApplications()) {
        // The first match decides: its result is returned even when sending fails, so no second
        // instance is started beside a running one.
        if (app.executablePath == executable)
            return sendToRunningInstance(paths, app.pid, bundlePath);
    }
    // Nothing runs from this executable, so a new process gets the paths as its arguments.
    return QProcess::startDetached(executable, paths);
}

} // namespace Platform
