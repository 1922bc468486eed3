/*
 * Reads browsers' files within bounds of size and nesting, turns them into JSON, and rewrites them
 * by replacing the whole file. An edit passes from the running check through the read and a
 * version check to the caller's function, then to replaceIfStill; a file that changed on the way
 * starts that path again. Nothing is kept between calls.
 */
#include "Model/Extensions/BrowserFiles.h"

#include "Model/Extensions/BrowsersInfo.h"
#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Workspace/IconFileReader.h"
#include "Platform/Workspace/Workspace.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace BrowserFiles {

namespace {

// The deepest nesting of arrays and objects in the text, strings skipped;
// the parser and the writer recurse once per level.
int nestingDepth(const QByteArray& bytes)
{
    // Brackets inside strings must not count: {"a":[1,"[["]} gives 2. Bytes suffice, as no part of
    // a multi-byte UTF-8 character equals a quote, backslash or bracket.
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
            // An unmatched closer can take the depth below zero, but the parser gives up at that
            // closer and never reaches what follows.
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
    // Has to come before the parse, which the bound protects: 256 levels pass, 257 give none.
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
    // The error describes only a failed read; bytes that do not parse give none without setting
    // it.
    return parseJson(*bytes);
}

QByteArray dumpJson(const Json& value)
{
    // Without the replace handler, dump would throw on a string that is not valid UTF-8.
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
    // Empty parts are skipped, so "a//b" and "a/" pass, while "a/../b" fails at its second part
    // and "/a" at its leading slash.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!isPlainName(component))
            return false;
    }
    return true;
}

namespace {

// How often a file the browser keeps changing is read and edited again.
constexpr int kEditAttempts = 3;

// FileChanged makes editFile try again and leaves the error unset; only Failed fills it in.
enum class Replaced { Yes, FileChanged, Failed };

// Writes the bytes to a temporary file beside the file, with the file's
// mode, and renames it over the file only while the file is still the
// version read.
Replaced replaceIfStill(const QString& path, const Platform::FileVersion& read, mode_t mode, const QByteArray& bytes,
    Platform::Error& error)
{
    const QFileInfo info(path);
    // The same folder keeps both names on one file system, so that rename can replace the file in
    // one step. mkostemp writes the real suffix over the X's in this array.
    QByteArray temporary
        = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Platform::Error::posix(errno, path);
        return Replaced::Failed;
    }
    // Takes the cause as an argument because close and unlink may overwrite errno.
    const auto fail = [&](int cause) {
        ::close(fd);
        ::unlink(temporary.constData());
        error = Platform::Error::posix(cause, path);
        return Replaced::Failed;
    };
    for (qsizetype written = 0; written < bytes.size();) {
        // write may take fewer bytes than offered: if 4 of 10 are taken, the next turn offers the
        // remaining 6.
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        written += n;
    }
    // Durable before it takes the file's place: a browser finding an empty
    // file after a crash would start over with none of its settings.
    if (::fchmod(fd, mode & (S_IRWXU | S_IRWXG | S_IRWXO)) != 0 || ::fsync(fd) != 0)
        return fail(errno);
    // This path does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int cause = errno;
        ::unlink(temporary.constData());
        error = Platform::Error::posix(cause, path);
        return Replaced::Failed;
    }
    // Compared after the slow write and fsync, so that a change the browser made during them is
    // noticed and its version stays.
    if (Platform::FileVersion::ofEntry(path, S_IFREG) != std::optional(read)) {
        ::unlink(temporary.constData());
        return Replaced::FileChanged;
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int cause = errno;
        ::unlink(temporary.constData());
        error = Platform::Error::posix(cause, path);
        return Replaced::Failed;
    }
    return Replaced::Yes;
}

} // namespace

// Makes at most three attempts, each from a fresh read, so the edit may be called several times
// and must not build on an earlier call. The running check comes first: a running browser is an
// error even when the file does not exist.
std::optional<Platform::Error> editFile(const QString& path, BrowserPluginExtItemType browser, const Edit& edit)
{
    const QByteArray encoded = QFile::encodeName(path);
    for (int attempt = 0; attempt < kEditAttempts; ++attempt) {
        if (isBrowserRunning(browser))
            return browserRunningError(browser, path);
        // Taken before the read, this supplies the mode for the new file and one side of the
        // version check. If lstat fails for another reason, the zeroed struct fails S_ISREG below.
        struct stat before { };
        if (::lstat(encoded.constData(), &before) != 0 && errno == ENOENT)
            return std::nullopt;
        Platform::Error error;
        const auto bytes = read(path, &error);
        if (!bytes)
            return unreadableFileError(path, error);
        // The bytes are of one version only when it is the same before and
        // after the read.
        const auto version = Platform::FileVersion::ofEntry(path, S_IFREG);
        if (!version || !S_ISREG(before.st_mode) || !(Platform::FileVersion::ofStatus(before) == *version))
            continue;
        bool changed = false;
        const auto edited = edit(*bytes, changed);
        if (!edited)
            return unreadableFileError(path, std::nullopt);
        if (!changed)
            return std::nullopt;
        // Asked again because the browser may have started while the file was read and edited.
        if (isBrowserRunning(browser))
            return browserRunningError(browser, path);
        switch (replaceIfStill(path, *version, before.st_mode, *edited, error)) {
        case Replaced::Yes:
            return std::nullopt;
        case Replaced::FileChanged:
            continue;
        case Replaced::Failed:
            return rewriteError(browser, path, error);
        }
    }
    // Reached when each attempt ended in a continue; EAGAIN then serves as the cause.
    return rewriteError(browser, path, Platform::Error::posix(EAGAIN, path));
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
    // Name and path go into one arg call, so a "%2" within the name is not taken for the second
    // placeholder.
    return Platform::Error(Platform::Error::PosixDomain, EBUSY,
        { { Platform::Error::LocalizedDescriptionKey,
              QStringLiteral("Quit %1 and try again: its file \"%2\" is not edited while it runs")
                  .arg(BrowsersInfo::shared()->nameForType(type), path) },
            { Platform::Error::FilePathKey, path } });
}

Platform::Error unreadableFileError(const QString& path, const std::optional<Platform::Error>& cause)
{
    QVariantMap info { { Platform::Error::LocalizedDescriptionKey,
                           QStringLiteral("The browser's file \"%1\" cannot be read").arg(path) },
        { Platform::Error::FilePathKey, path } };
    // editFile passes no cause when the edit could not parse the bytes; the key is then left out.
    if (cause && !cause->isNull())
        info.insert(Platform::Error::UnderlyingErrorKey, QVariant::fromValue(*cause));
    return Platform::Error(Platform::Error::CocoaDomain, 259, info);
}

Platform::Error rewriteError(BrowserPluginExtItemType type, const QString& path, const Platform::Error& cause)
{
    // The message can say the file still names the extension because a failed rewrite leaves the
    // old file in place.
    return Platform::Error(Platform::Error::CocoaDomain, 512,
        { { Platform::Error::LocalizedDescriptionKey,
              QStringLiteral("The file \"%1\" still names the extension: it could not be rewritten. Quit %2 and "
                             "try again")
                  .arg(path, BrowsersInfo::shared()->nameForType(type)) },
            { Platform::Error::FilePathKey, path },
            { Platform::Error::UnderlyingErrorKey, QVariant::fromValue(cause) } });
}

} // namespace BrowserFiles
