#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
#include "Model/KnowledgeBase/KnowledgeBaseSignature.h"
#include "Model/KnowledgeBase/KnowledgeBaseUpdater.h"
#include "Model/KnowledgeBase/ProtectedDataFormat.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <limits>

namespace {

constexpr double kReferenceDateOffset = 978307200; // 2001-01-01 in Unix seconds

std::optional<double> numberValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (std::isfinite(number))
            return number;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

Platform::UserDefaults& defaults()
{
    return Platform::UserDefaults::standardUserDefaults();
}

} // namespace

double NSUserDefaultsKnowledgeBase::currentReferenceTime()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset;
}

bool NSUserDefaultsKnowledgeBase::isNeedUpdateKnowledgeBase()
{
    const std::optional<double> last = numberValue(defaults().objectForKey(kAuthLastUpdateKey));
    if (!last)
        return true;
    const double elapsed = currentReferenceTime() - *last;
    // A time in the future means the clock was set back since; waiting for
    // it could postpone checks without limit.
    return elapsed >= kUpdatePeriod || elapsed < 0;
}

void NSUserDefaultsKnowledgeBase::notifyThatUpdateChecked()
{
    defaults().setObject(kAuthLastUpdateKey, currentReferenceTime());
    defaults().synchronize();
}

QString NSUserDefaultsKnowledgeBase::buildKnowledgeBasePath()
{
    const QString folder = PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport();
    if (folder.isEmpty())
        return QString();
    if (!Platform::FileManager::defaultManager().createDirectoryAtPath(folder, true))
        return QString();
    return PathsGenerator::joinPath(folder, kKnowledgeBaseFileName);
}

bool NSUserDefaultsKnowledgeBase::isKnowledgeBaseDocument(const QByteArray& protectedData)
{
    std::optional<QByteArray> plain = DataDecompressor::decompressData(protectedData);
    if (!plain)
        return false;
    // The same reading the knowledge base does, so that nothing it would
    // accept is refused here.
    const bool parsed = KBXMLDocument::initWithData(*plain) != nullptr;
    ProtectedDataFormat::wipeBytes(*plain);
    return parsed;
}

bool NSUserDefaultsKnowledgeBase::liesInsideOwnFolder(const QString& path)
{
    const QString folder = PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport();
    if (folder.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path
        || !path.startsWith(folder + QLatin1Char('/')))
        return false;
    // A linked folder on the way could lead anywhere: compare real places.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realParent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !realFolder.isEmpty() && !realParent.isEmpty()
        && (realParent == realFolder || realParent.startsWith(realFolder + QLatin1Char('/')));
}

QString NSUserDefaultsKnowledgeBase::signaturePathForCopy(const QString& copyPath)
{
    return copyPath + kSignatureFileSuffix;
}

bool NSUserDefaultsKnowledgeBase::writeAtomically(const QString& path, const QByteArray& bytes)
{
    Platform::FileManager& fileManager = Platform::FileManager::defaultManager();
    // A regular file is replaced in one step below; a link (never followed)
    // or a folder in its place has to go first.
    const Platform::ResourceValues existing = fileManager.resourceValues(path);
    if (existing.exists && !existing.isRegularFile && !fileManager.removeItemAtPath(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning("NSUserDefaultsKnowledgeBase: %s could not be written", qUtf8Printable(path));
        return false;
    }
    return true;
}

std::optional<QByteArray> NSUserDefaultsKnowledgeBase::readAtMost(const QString& path, qint64 limit)
{
    // Only a regular file, never through a link and never waiting: a pipe
    // or a link put in place of a copy of ours must not block or redirect
    // the read.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    QFile file;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return std::nullopt;
    }
    // Ask for one byte more than the file holds, not for the whole limit:
    // a read sets aside as much as it is asked for. A file that grew while
    // it was read is refused, as one over the limit is.
    const qint64 expected = std::min<qint64>(limit, st.st_size);
    QByteArray bytes = file.read(expected + 1);
    if (bytes.size() > expected || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool NSUserDefaultsKnowledgeBase::updateKnowledgeBase(
    const std::optional<QByteArray>& data, std::optional<int> version, const QString& signature)
{
    if (!data || !version)
        return false;
    if (!KnowledgeBaseSignature::verifyDownload(*data, signature)) {
        qWarning("NSUserDefaultsKnowledgeBase: the downloaded knowledge base is not signed by its maker; it is not "
                 "stored");
        return false;
    }
    const QString target = buildKnowledgeBasePath();
    if (target.isNull())
        return false;
    if (!isKnowledgeBaseDocument(*data)) {
        qWarning("NSUserDefaultsKnowledgeBase: the downloaded knowledge base is not readable; it is not stored");
        return false;
    }
    // Should either write fail, or the program end between them, the pair
    // does not verify and the embedded copy is read instead.
    if (!writeAtomically(target, *data) || !writeAtomically(signaturePathForCopy(target), signature.toLatin1()))
        return false;

    const QVariant previous = defaults().objectForKey(kAuthPathKey);
    if (previous.typeId() == QMetaType::QString) {
        const QString previousPath = previous.toString();
        if (previousPath != target && liesInsideOwnFolder(previousPath)) {
            // A copy and its signature are files: a folder the setting names
            // (the removal logs, say) is no old copy and stays.
            Platform::FileManager& fileManager = Platform::FileManager::defaultManager();
            for (const QString& path : { previousPath, signaturePathForCopy(previousPath) }) {
                const Platform::ResourceValues old = fileManager.resourceValues(path);
                if (old.exists && !old.isDirectory)
                    fileManager.removeItemAtPath(path);
            }
        }
    }
    defaults().setObject(kAuthVersionKey, static_cast<qint64>(*version));
    defaults().setObject(kAuthPathKey, target);
    defaults().synchronize();
    return true;
}

std::optional<QByteArray> NSUserDefaultsKnowledgeBase::readVerifiedDownloadedCopy(const QString& path)
{
    // Base64 of a 64-byte signature is 88 characters; a line end may follow.
    constexpr qint64 kMaxSignatureFileSize = 1024;
    std::optional<QByteArray> data = readAtMost(path, KnowledgeBaseUpdater::kMaxKnowledgeBaseSize);
    const std::optional<QByteArray> signature = readAtMost(signaturePathForCopy(path), kMaxSignatureFileSize);
    if (!data || !signature || !KnowledgeBaseSignature::verifyDownload(*data, QString::fromLatin1(*signature))) {
        qWarning("NSUserDefaultsKnowledgeBase: the downloaded knowledge base at %s does not verify against its "
                 "signature; it is not read",
            qUtf8Printable(path));
        return std::nullopt;
    }
    return data;
}

void NSUserDefaultsKnowledgeBase::forgetDownloadedCopy()
{
    defaults().removeObjectForKey(kAuthPathKey);
    defaults().removeObjectForKey(kAuthVersionKey);
    defaults().synchronize();
}

bool NSUserDefaultsKnowledgeBase::hasRecordedDownloadedCopy()
{
    return defaults().hasObjectForKey(kAuthPathKey) || defaults().hasObjectForKey(kAuthVersionKey);
}

int NSUserDefaultsKnowledgeBase::getKnowledgeBaseVersion()
{
    const std::optional<double> stored = numberValue(defaults().objectForKey(kAuthVersionKey));
    if (stored && *stored >= std::numeric_limits<int>::min() && *stored <= std::numeric_limits<int>::max())
        return static_cast<int>(*stored);
    return KnowledgeBaseUpdater::EmbededKnowledgeBaseVersion();
}

QString NSUserDefaultsKnowledgeBase::getKnowledgeBasePathDownloaded(bool preferDownloaded)
{
    if (preferDownloaded) {
        const QVariant stored = defaults().objectForKey(kAuthPathKey);
        if (stored.typeId() == QMetaType::QString) {
            const QString path = stored.toString();
            if (!path.isEmpty() && NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path))
                return path;
        }
    }
    const QString embedded
        = Platform::Bundle::mainBundle()->pathForResource(QStringLiteral("auth"), QStringLiteral("cer"));
    return embedded.isEmpty() ? QString() : embedded;
}
