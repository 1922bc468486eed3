#include "Core/NSFileManagerUtils.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SecureRandom.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QString kAlphanumerics = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

QString temporaryFolder()
{
    const QString folder = Platform::FileManager::temporaryDirectory();
    return folder.isEmpty() ? QStringLiteral("/tmp") : folder;
}

// A name that stays inside the folder it is joined to.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

QString NSFileManagerUtils::getTempFilePathWithExt(const QString& extension)
{
    const QString folder = temporaryFolder();
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    for (int length = 10;; ++length) {
        const QString candidate = folder + QLatin1Char('/') + randomStringWithLength(length) + suffix;
        if (!fileExistsWithoutTraversingSymbolicLinkAtPath(candidate))
            return candidate;
    }
}

QString NSFileManagerUtils::getTempFilePathWithFileName(const QString& fileName)
{
    if (!isPlainFileName(fileName))
        return {};
    // mkdir is the test and the claim at once: another process racing for
    // the same name, or a planted folder or link, makes it fail, and a new
    // name is drawn instead of reusing what is there.
    constexpr int kAttempts = 64;
    bool madeParent = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString folder = getTempFilePathWithExt();
        if (::mkdir(folder.toUtf8().constData(), 0700) == 0)
            return folder + QLatin1Char('/') + fileName;
        if (errno == ENOENT && !madeParent) {
            madeParent = true;
            Platform::FileManager::defaultManager().createDirectoryAtPath(
                QFileInfo(folder).absolutePath(), true, nullptr, 0700);
            continue;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

QString NSFileManagerUtils::randomStringWithLength(int length)
{
    return randomStringWithLength(length, kAlphanumerics);
}

QString NSFileManagerUtils::randomStringWithLength(int length, const QString& alphabet)
{
    QString result;
    if (length <= 0 || alphabet.isEmpty())
        return result;
    result.reserve(length);
    for (int i = 0; i < length; ++i)
        result.append(alphabet.at(qsizetype(Platform::SecureRandom::uniform(uint32_t(alphabet.size())))));
    return result;
}

bool NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(const QString& path, bool* isDirectory)
{
    bool folder = false;
    bool exists = false;
    if (!path.isEmpty()) {
        exists = Platform::FileManager::defaultManager().fileExistsAtPath(path, &folder);
        if (!exists) {
            folder = false;
            exists = isFileAtPathSymbolicLink(path);
        }
    }
    if (isDirectory)
        *isDirectory = exists && folder;
    return exists;
}

bool NSFileManagerUtils::isMissingWithoutTraversingSymbolicLinkAtPath(const QString& path)
{
    struct stat status { };
    if (path.isEmpty())
        return true;
    return ::lstat(QFile::encodeName(path).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(const QString& path)
{
    return fileExistsWithoutTraversingSymbolicLinkAtPath(path, nullptr);
}

bool NSFileManagerUtils::isFileAtPathSymbolicLink(const QString& path)
{
    // One lstat: the full resource values (and an error text for every
    // missing path) cost a scan that asks about thousands of them.
    return Platform::FileManager::defaultManager().isSymbolicLinkAtPath(path);
}
