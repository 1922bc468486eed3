/*
 * Carries a list of paths through a file in a folder named after the helper. saveForTransmit
 * writes the protocol line and a JSON object with the array "items" under a new name. loadFromPath
 * takes such a file, filters its items through the policy and deletes it before keeping them. Both
 * sides share messagesFolder, the protocol line and the file suffix, so a change to one of these
 * must reach writer and reader together.
 */
#include "Model/Leftovers/WatcherMessage.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Core/WatcherSettings.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/WatcherMessageItemPolicy.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PrivateFolder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <atomic>
#include <optional>

namespace {

// Starts at 0 in each process and is atomic, so two threads never draw the same number.
std::atomic<uint64_t> s_nameCounter { 0 };

// Seconds from the Unix epoch to 1 January 2001, the Mac's reference date.
constexpr qint64 kReferenceDateOffset = 978307200;
// A name already taken between its choice and the write is drawn again.
constexpr int kAttemptsToWrite = 16;

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    // Stateless also reports a character cut off at the end of the bytes as an error.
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

bool WatcherMessage::isMessageFileName(const QString& name)
{
    // The size must be greater, not equal: a name that is nothing but the 8 characters of the
    // suffix is refused.
    return name.size() > fileNameSuffix().size() && name.endsWith(fileNameSuffix())
        && Platform::PrivateFolder::isPlainName(name);
}

bool WatcherMessage::loadFromPath(const QString& path)
{
    if (path.isEmpty() || !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path))
        return false;
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (!isMessageFileName(name))
        return false;
    // The helper's folder as it is now, and the file's folder the very same
    // one, however the path spells it.
    const Platform::PrivateFolder folder = Platform::PrivateFolder::open(messagesFolder());
    // From here on the file is reached by its bare name inside the opened folder, and the given
    // path is not used again.
    if (!folder.isOpen() || !folder.isSameFolderAs(file.absolutePath()))
        return false;
    // Filled by the read and handed to removeFile, which ties the deletion to the file that was
    // read.
    Platform::PrivateFolder::FileIdentity identity;
    const std::optional<QByteArray> bytes = folder.readOwnFile(name, kMaximumFileSize, &identity);
    if (!bytes)
        return false;
    Paths gone;
    Paths items = readItems(*bytes, &gone);
    // Everything it names removed since: still a request, whose review says
    // so.
    if (items.empty())
        items = std::move(gone);
    if (items.empty())
        return false;
    // Only the reader that deletes the file acts on it: a message is
    // reviewed once, however often it is opened.
    if (!folder.removeFile(name, identity))
        return false;
    // Set as the last step, so a load that fails leaves the earlier items in place.
    m_arrObjs = std::move(items);
    return true;
}

WatcherMessage::Paths WatcherMessage::readItems(const QByteArray& bytes, Paths* gone)
{
    const std::optional<QString> text = decodeUtf8(bytes);
    // The line break belongs to the prefix, so the protocol line must match to its end and the
    // JSON starts right after it.
    const QString prefix = getProtocolName2() + QLatin1Char('\n');
    if (!text || !text->startsWith(prefix))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text->mid(prefix.size()).toUtf8());
    if (!document.isObject())
        return {};
    Paths items;
    const QJsonValue list = document.object().value(QStringLiteral("items"));
    if (!list.isArray())
        return {};
    for (const QJsonValue& element : list.toArray()) {
        auto item = PathForRemove::initFromDictionary(element.toVariant());
        // An element that gives no item, or that the policy turns down, is left out without
        // failing the others. The second check is made only for a caller that passes a place for
        // gone items.
        if (item && WatcherMessageItemPolicy::isAccepted(*item))
            items.push_back(std::move(item));
        else if (item && gone && WatcherMessageItemPolicy::isAcceptedOnceGone(*item))
            gone->push_back(std::move(item));
    }
    return items;
}

QString WatcherMessage::saveForTransmit() const
{
    const Platform::PrivateFolder folder = Platform::PrivateFolder::openCreating(messagesFolder());
    if (!folder.isOpen())
        return {};
    QJsonArray items;
    // Null items are skipped. With none left the file holds {"items":[]}, which loadFromPath
    // answers with false.
    for (const auto& item : m_arrObjs) {
        if (item)
            items.append(QJsonObject::fromVariantMap(item->toDictionary()));
    }
    const QByteArray text = (getProtocolName2() + QLatin1Char('\n')).toUtf8()
        + QJsonDocument(QJsonObject { { QStringLiteral("items"), items } }).toJson(QJsonDocument::Compact);
    for (int attempt = 0; attempt < kAttemptsToWrite; ++attempt) {
        const QString name = createUniqueFileNameInFolder(folder.path(), fileNameSuffix());
        if (folder.writeNewFile(name, text))
            return PathsGenerator::joinPath(folder.path(), name);
        // Another name helps only if this one was taken. When the write failed and the name is not
        // there, the cause is something else, and the empty path is returned at once.
        if (!folder.contains(name))
            return {};
    }
    return {};
}

QString WatcherMessage::createUniqueFileNameInFolder(const QString& folder, const QString& suffix)
{
    QString name;
    // Each turn draws a higher counter, so a taken name is not tried again.
    do {
        name = getRandomString() + suffix;
    } while (NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(PathsGenerator::joinPath(folder, name)));
    return name;
}

QString WatcherMessage::getRandomString()
{
    const uint64_t counter = ++s_nameCounter;
    // A clock set before 2001 counts as 0, which keeps a minus sign out of the name. For example,
    // the third draw at Unix time 978307260 gives 60 seconds and "random_3-60".
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() - kReferenceDateOffset;
    return QStringLiteral("random_%1-%2").arg(counter).arg(uint64_t(seconds < 0 ? 0 : seconds));
}
