#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/KBXMLDocument.h"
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

#include <cmath>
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

bool NSUserDefaultsKnowledgeBase::updateKnowledgeBase(const std::optional<QByteArray>& data, std::optional<int> version)
{
    if (!data || !version)
        return false;
    const QString target = buildKnowledgeBasePath();
    if (target.isNull())
        return false;
    if (!isKnowledgeBaseDocument(*data)) {
        qWarning("NSUserDefaultsKnowledgeBase: the downloaded knowledge base is not readable; it is not stored");
        return false;
    }

    Platform::FileManager& fileManager = Platform::FileManager::defaultManager();
    // A regular file is replaced in one step below; a link (never followed)
    // or a folder in its place has to go first.
    const Platform::ResourceValues existing = fileManager.resourceValues(target);
    if (existing.exists && !existing.isRegularFile && !fileManager.removeItemAtPath(target))
        return false;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit()) {
        qWarning("NSUserDefaultsKnowledgeBase: the knowledge base could not be written to %s", qUtf8Printable(target));
        return false;
    }

    const QVariant previous = defaults().objectForKey(kAuthPathKey);
    if (previous.typeId() == QMetaType::QString) {
        const QString previousPath = previous.toString();
        if (previousPath != target && liesInsideOwnFolder(previousPath))
            fileManager.removeItemAtPath(previousPath);
    }
    defaults().setObject(kAuthVersionKey, static_cast<qint64>(*version));
    defaults().setObject(kAuthPathKey, target);
    defaults().synchronize();
    return true;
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
