#include "Model/Leftovers/WatcherMessage.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Core/WatcherSettings.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Platform/Foundation/FileManager.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringDecoder>

#include <atomic>
#include <cerrno>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<uint64_t> s_nameCounter { 0 };

// Seconds from the Unix epoch to 1 January 2001, the Mac's reference date.
constexpr qint64 kReferenceDateOffset = 978307200;

// The file's bytes, read through a descriptor that refuses a link, when it
// is a regular file of the user's that is not too large; otherwise none.
std::optional<QByteArray> readOwnRegularFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    QByteArray bytes;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && info.st_size <= WatcherMessage::kMaximumFileSize;
    while (ok) {
        char buffer[65536];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        bytes.append(buffer, count);
        ok = bytes.size() <= WatcherMessage::kMaximumFileSize;
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return bytes;
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString WatcherMessage::getProtocolName2()
{
    return QStringLiteral("---=== Mondrake Watcher Message v2 ===---");
}

QString WatcherMessage::fileNameSuffix()
{
    return QStringLiteral(".trforzv");
}

QString WatcherMessage::messagesFolder()
{
    return PathsGenerator::joinPath(
        Platform::FileManager::temporaryDirectory(), WatcherSettings::GetInstance().getHelperAppBundleID());
}

bool WatcherMessage::isMessageFileLocation(const QString& path)
{
    const QFileInfo file(path);
    if (!file.fileName().endsWith(fileNameSuffix()) || file.fileName() == fileNameSuffix())
        return false;
    if (file.isSymLink() || !file.isFile() || file.ownerId() != ::geteuid())
        return false;
    const QString folder = QFileInfo(messagesFolder()).canonicalFilePath();
    return !folder.isEmpty() && QFileInfo(file.absolutePath()).canonicalFilePath() == folder;
}

bool WatcherMessage::loadFromPath(const QString& path)
{
    if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path) || !isMessageFileLocation(path))
        return false;
    const std::optional<QByteArray> bytes = readOwnRegularFile(path);
    if (!bytes)
        return false;
    const std::optional<QString> text = decodeUtf8(*bytes);
    const QString prefix = getProtocolName2() + QLatin1Char('\n');
    if (!text || !text->startsWith(prefix))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text->mid(prefix.size()).toUtf8());
    if (!document.isObject())
        return false;

    Paths items;
    const QJsonValue list = document.object().value(QStringLiteral("items"));
    if (list.isArray()) {
        for (const QJsonValue& element : list.toArray()) {
            if (auto item = PathForRemove::initFromDictionary(element.toVariant()))
                items.push_back(std::move(item));
        }
    }
    if (items.empty())
        return false;
    m_arrObjs = std::move(items);
    QFile::remove(path);
    return true;
}

QString WatcherMessage::saveForTransmit() const
{
    const QString folder = messagesFolder();
    QDir().mkpath(folder);
    QJsonArray items;
    for (const auto& item : m_arrObjs) {
        if (item)
            items.append(QJsonObject::fromVariantMap(item->toDictionary()));
    }
    const QByteArray json
        = QJsonDocument(QJsonObject { { QStringLiteral("items"), items } }).toJson(QJsonDocument::Compact);
    const QString path = PathsGenerator::joinPath(folder, createUniqueFileNameInFolder(folder, fileNameSuffix()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write((getProtocolName2() + QLatin1Char('\n')).toUtf8());
    file.write(json);
    if (!file.commit())
        return {};
    return path;
}

QString WatcherMessage::createUniqueFileNameInFolder(const QString& folder, const QString& suffix)
{
    QString name;
    do {
        name = getRandomString() + suffix;
    } while (NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(PathsGenerator::joinPath(folder, name)));
    return name;
}

QString WatcherMessage::getRandomString()
{
    const uint64_t counter = ++s_nameCounter;
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() - kReferenceDateOffset;
    return QStringLiteral("random_%1-%2").arg(counter).arg(uint64_t(seconds < 0 ? 0 : seconds));
}
