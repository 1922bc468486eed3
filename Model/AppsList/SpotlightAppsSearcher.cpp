#include "Model/AppsList/SpotlightAppsSearcher.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/ScanLocationManager.h"
#include "Core/SizeCalculation.h"
#include "Core/SpotlightEasySearch.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppsList/SpotlightAppsSearcherDelegate.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Spotlight/MetadataPredicate.h"

#include <QStringList>

#include <optional>

namespace {

const QString kApplicationsQuery = QStringLiteral("kMDItemFSName ENDSWITH '.app'");

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QStringList accessibleScanLocations()
{
    QStringList folders;
    const DiskAccessRestoreManager& access = DiskAccessRestoreManager::GetInstance();
    for (const QString& location : ScanLocationManager::shared().getLocations()) {
        if (access.isPathAccessible(location))
            folders.append(location);
    }
    return folders;
}

} // namespace

std::shared_ptr<SpotlightAppsSearcher> SpotlightAppsSearcher::init()
{
    return std::make_shared<SpotlightAppsSearcher>();
}

void SpotlightAppsSearcher::findAppsWithDelegate(const std::shared_ptr<SpotlightAppsSearcherDelegate>& delegate)
{
    m_pDelegate = delegate;
    AppReport::shared().updateStatus(QStringLiteral("Start search apps using Spotlight..."));

    const auto search = std::make_shared<SpotlightEasySearch>();
    const std::weak_ptr<SpotlightAppsSearcherDelegate> weakDelegate = m_pDelegate;
    search->setResultBlock([weakDelegate](const std::shared_ptr<SpotlightEasySearch>&,
                               const std::shared_ptr<Platform::MetadataQuery>& query) {
        QStringList paths;
        SizeCalculation::CachedSizes sizes;
        const QList<Platform::MetadataItem> results = query ? query->results() : QList<Platform::MetadataItem>();
        for (const Platform::MetadataItem& item : results) {
            const QVariant pathValue = item.valueForAttribute(Platform::MetadataAttributes::Path);
            if (pathValue.typeId() != QMetaType::QString)
                continue;
            const QString path = pathValue.toString();
            paths.append(path);
            const QVariant size = item.valueForAttribute(Platform::MetadataAttributes::FSSize);
            if (isNumber(size) && size.toDouble() > double(kMinCachedBundleSize))
                sizes.insert(path, size.toULongLong());
        }
        SizeCalculation::GetInstance().setCachedSizes(
            sizes.isEmpty() ? std::nullopt : std::optional<SizeCalculation::CachedSizes>(std::move(sizes)));
        AppReport::shared().updateStatus(QStringLiteral("End search apps using Spotlight..."));
        if (const auto delegate = weakDelegate.lock())
            delegate->onSpotlightAppsSearcherDoneWithPaths(paths);
    });

    const QStringList folders = accessibleScanLocations();
    Platform::DispatchQueue::main()->async([search, folders] { search->startQuery(kApplicationsQuery, folders); });
}
