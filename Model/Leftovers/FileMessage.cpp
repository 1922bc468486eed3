#include "Model/Leftovers/FileMessage.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/WatcherSettings.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "Platform/Workspace/OpenFilesService.h"
#include "Platform/Workspace/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMessageExtension = QStringLiteral("msgforzvhelp");
// Seconds from the Unix epoch to 2001-01-01T00:00:00Z.
constexpr qint64 kReferenceDateOffset = 978307200;
// A message holds a handful of paths; anything this large is not one.
constexpr qint64 kMaximumMessageSize = 16 << 20;

std::atomic<unsigned long long> g_counter { 0 };

bool isInsideFolder(const QString& path, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && path.startsWith(canonicalFolder + QLatin1Char('/'));
}

QString canonicalOrEmpty(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// The file's bytes when it is one of the helper's messages: opened without
// following a link, a regular file of the user's of bounded size. Sets
// ownKind when the file may be deleted as a message.
std::optional<QByteArray> readMessageFile(const QString& path, bool* ownKind)
{
    *ownKind = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        ::close(fd);
        return std::nullopt;
    }
    *ownKind = true;
    if (st.st_size > kMaximumMessageSize) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            bytes.append(buffer, n);
        if (bytes.size() > kMaximumMessageSize) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    if (n < 0)
        return std::nullopt;
    return bytes;
}

} // namespace

struct FileMessage::Receiver {
    pid_t pid = 0;
    QString bundlePath;
    QString executablePath;
};

FileMessage::FileMessage(int64_t type)
    : m_type(type)
{
}

std::shared_ptr<FileMessage> FileMessage::initWithType(int64_t type)
{
    return std::make_shared<FileMessage>(type);
}

std::shared_ptr<FileMessage> FileMessage::CreateMessageForHelperToExcludeRemovedPaths(const QVariantList& paths)
{
    QVariantList texts;
    for (const QVariant& path : paths) {
        if (path.typeId() == QMetaType::QString)
            texts.append(path);
    }
    auto message = initWithType(kTypeForHelper);
    message->setData(QVariantMap { { kCommandKey, kExcludePathsCommand }, { kPathsKey, texts } });
    return message;
}

std::shared_ptr<FileMessage> FileMessage::CreateMessageForHelperToExcludeRemovedPaths(const QStringList& paths)
{
    QVariantList list;
    for (const QString& path : paths)
        list.append(path);
    return CreateMessageForHelperToExcludeRemovedPaths(list);
}

std::shared_ptr<FileMessage> FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths()
{
    auto message = initWithType(kTypeForHelper);
    message->setData(QVariantMap { { kCommandKey, kClearExcludePathsCommand } });
    return message;
}

QString FileMessage::receiverAppBundleId() const
{
    return m_type == kTypeForHelper ? WatcherSettings::GetInstance().getHelperAppBundleID() : QString();
}

QString FileMessage::messageExtension() const
{
    return m_type == kTypeForHelper ? kMessageExtension : QString();
}

QString FileMessage::messageFolder()
{
    return Platform::FileManager::temporaryDirectory() + QLatin1Char('/')
        + WatcherSettings::GetInstance().getHelperAppBundleID();
}

QString FileMessage::getRandomString()
{
    const unsigned long long counter = ++g_counter;
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() - kReferenceDateOffset;
    return QStringLiteral("random_%1-%2")
        .arg(counter)
        .arg(static_cast<unsigned long long>(std::max<qint64>(seconds, 0)));
}

QString FileMessage::createUniqueFileNameInFolder(const QString& folder, const QString& extension)
{
    QString path;
    do {
        path = folder + QLatin1Char('/') + getRandomString() + QLatin1Char('.') + extension;
    } while (NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path));
    return path;
}

FileMessage::Receiver FileMessage::findReceiver()
{
    // Only the helper inside this very program is told anything: another
    // program may call itself by the same bundle identifier.
    const QString ownBundle = canonicalOrEmpty(Platform::Bundle::mainBundle()->bundlePath());
    const QString helperID = WatcherSettings::GetInstance().getHelperAppBundleID();
    for (const Platform::RunningApplication& app : Platform::Workspace::runningApplications()) {
        if (app.bundleIdentifier != helperID)
            continue;
        if (!ownBundle.isEmpty() && isInsideFolder(app.executablePath, ownBundle))
            return { app.pid, app.bundlePath, app.executablePath };
    }
    return {};
}

QString FileMessage::getAppPathForMessage() const
{
    return findReceiver().executablePath;
}

QString FileMessage::saveToFile() const
{
    const QString extension = messageExtension();
    if (extension.isEmpty())
        return {};
    // The helper's folder is shared with its watcher messages: the user's
    // own and closed to others, or nothing is written.
    const Platform::PrivateFolder folder = Platform::PrivateFolder::openCreating(messageFolder());
    if (!folder.isOpen())
        return {};
    const QByteArray archive = Platform::KeyedArchive::archivedDataWithRootObject(m_data);
    if (archive.isEmpty())
        return {};
    // A name taken between the choice and the move is drawn again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = createUniqueFileNameInFolder(folder.path(), extension);
        const QString name = QFileInfo(path).fileName();
        if (folder.writeNewFile(name, archive))
            return path;
        if (!folder.contains(name))
            return {};
    }
    return {};
}

void FileMessage::transmit() const
{
    if (m_type != kTypeForHelper || !m_data.isValid())
        return;
    // Without the helper's socket no message could be delivered: the look
    // through the running processes, made for every file a removal moves,
    // is spared.
    if (!Platform::OpenFilesService::mayBeListening(receiverAppBundleId()))
        return;
    const Receiver receiver = findReceiver();
    if (receiver.executablePath.isEmpty())
        return;
    const QString path = saveToFile();
    if (path.isEmpty())
        return;
    // A message no one took would lie about for ever.
    if (!Platform::OpenFilesService::sendToRunningInstance({ path }, receiver.pid, receiver.bundlePath))
        QFile::remove(path);
}

std::shared_ptr<FileMessage> FileMessage::loadFromFile(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).suffix() != kMessageExtension)
        return nullptr;
    // The helper's folder as it is now, the user's own and closed to
    // others (a folder someone else could write to may hold anyone's
    // message), and the file's folder that very one.
    const Platform::PrivateFolder folder = Platform::PrivateFolder::open(messageFolder());
    if (!folder.isOpen() || !folder.isSameFolderAs(QFileInfo(path).absolutePath()))
        return nullptr;
    bool ownKind = false;
    const auto bytes = readMessageFile(path, &ownKind);
    if (!ownKind)
        return nullptr;
    ::unlink(QFile::encodeName(path).constData());
    if (!bytes)
        return nullptr;
    const QVariant content = Platform::KeyedArchive::unarchivedObjectFromData(*bytes);
    if (!content.isValid())
        return nullptr;
    auto message = initWithType(kTypeRead);
    message->setData(content);
    return message;
}

bool FileMessage::ReadExcludePaths(QStringList* paths, const std::shared_ptr<FileMessage>& message)
{
    if (!message || message->data().typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap content = message->data().toMap();
    const QVariant command = content.value(kCommandKey);
    const QVariant list = content.value(kPathsKey);
    if (command.typeId() != QMetaType::QString || command.toString() != kExcludePathsCommand
        || list.typeId() != QMetaType::QVariantList)
        return false;
    if (paths) {
        paths->clear();
        for (const QVariant& item : list.toList()) {
            if (item.typeId() == QMetaType::QString)
                paths->append(item.toString());
        }
    }
    return true;
}

bool FileMessage::ReadCancelExcludeRemovedPathsFromMessage(const std::shared_ptr<FileMessage>& message)
{
    if (!message || message->data().typeId() != QMetaType::QVariantMap)
        return false;
    const QVariant command = message->data().toMap().value(kCommandKey);
    return command.typeId() == QMetaType::QString && command.toString() == kClearExcludePathsCommand;
}
