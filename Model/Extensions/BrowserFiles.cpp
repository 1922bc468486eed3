#include "Model/Extensions/BrowserFiles.h"

#include "Model/Extensions/BrowsersInfo.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Workspace/IconFileReader.h"
#include "Platform/Workspace/Workspace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>

namespace BrowserFiles {

namespace {

// The deepest nesting of arrays and objects in the text, strings skipped;
// the parser and the writer recurse once per level.
int nestingDepth(const QByteArray& bytes)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char character : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (character == '\\')
                escaped = true;
            else if (character == '"')
                inString = false;
            continue;
        }
        switch (character) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            deepest = std::max(deepest, ++depth);
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return deepest;
}

} // namespace

std::optional<QByteArray> read(const QString& path, Platform::Error* error)
{
    return Platform::RegularFile::read(path, kMaximumFileSize, Platform::RegularFile::Links::Refuse, error);
}

std::optional<Json> parseJson(const QByteArray& bytes)
{
    if (nestingDepth(bytes) > kMaximumNesting)
        return std::nullopt;
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> readJson(const QString& path, Platform::Error* error)
{
    const auto bytes = read(path, error);
    if (!bytes)
        return std::nullopt;
    return parseJson(*bytes);
}

QByteArray dumpJson(const Json& value)
{
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString text(const Json* value)
{
    if (!value || !value->is_string())
        return {};
    const auto& string = value->get_ref<const std::string&>();
    return QString::fromUtf8(string.data(), qsizetype(string.size()));
}

QString textAt(const Json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found == object.end() ? QString() : text(&*found);
}

QImage readIcon(const QString& path)
{
    return Platform::IconFileReader::pictureOfFile(path, kIconSide);
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

bool isRelativePathInside(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!isPlainName(component))
            return false;
    }
    return true;
}

bool replaceFile(const QString& path, const QByteArray& bytes, Platform::Error* error)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat before { };
    const bool existed = ::lstat(encoded.constData(), &before) == 0;
    // The file's own folder takes the temporary file, so the rename stays on
    // one volume and replaces the file in one step.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        if (error)
            *error = Platform::Error::posix(errno ? errno : EIO, path);
        file.cancelWriting();
        return false;
    }
    if (existed && S_ISREG(before.st_mode)
        && ::fchmod(int(file.handle()), before.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != 0) {
        if (error)
            *error = Platform::Error::posix(errno, path);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = Platform::Error::posix(errno ? errno : EIO, path);
        return false;
    }
    return true;
}

bool isBrowserRunning(BrowserPluginExtItemType type)
{
    const auto info = BrowsersInfo::shared()->infoForType(type);
    if (!info)
        return false;
    for (const Platform::RunningApplication& application : Platform::Workspace::runningApplications()) {
        if (!application.bundleIdentifier.isEmpty() && info->bundleIds().contains(application.bundleIdentifier))
            return true;
    }
    return false;
}

Platform::Error browserRunningError(BrowserPluginExtItemType type, const QString& path)
{
    return Platform::Error(Platform::Error::PosixDomain, EBUSY,
        { { Platform::Error::LocalizedDescriptionKey,
              QStringLiteral("%1 is running: its file \"%2\" is left as it is")
                  .arg(BrowsersInfo::shared()->nameForType(type), path) },
            { Platform::Error::FilePathKey, path } });
}

Platform::Error unreadableFileError(const QString& path, const std::optional<Platform::Error>& cause)
{
    QVariantMap info { { Platform::Error::LocalizedDescriptionKey,
                           QStringLiteral("The browser's file \"%1\" cannot be read").arg(path) },
        { Platform::Error::FilePathKey, path } };
    if (cause && !cause->isNull())
        info.insert(Platform::Error::UnderlyingErrorKey, QVariant::fromValue(*cause));
    return Platform::Error(Platform::Error::CocoaDomain, 259, info);
}

} // namespace BrowserFiles
