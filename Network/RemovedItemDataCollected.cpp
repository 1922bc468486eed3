#include "Network/RemovedItemDataCollected.h"

#include <QFileInfo>

std::shared_ptr<RemovedItemDataCollected> RemovedItemDataCollected::CreateWithName(
    const QString& name, const QString& version, const QString& bundleId, int32_t type, const QString& sourceKey)
{
    auto record = std::make_shared<RemovedItemDataCollected>();
    record->m_name = name;
    record->m_version = version;
    record->m_bundleId = bundleId;
    record->m_type = type;
    record->m_sourceKey = sourceKey;
    return record;
}

QString RemovedItemDataCollected::GenerateSourceKeyUsingObject(const void* object)
{
    return QString::number(reinterpret_cast<quintptr>(object));
}

int32_t RemovedItemDataCollected::typeOfRelatedFileBundle(const QString& path, bool isSandboxed)
{
    // The extension rule is case-sensitive, as the statistics server
    // expects it.
    const QString extension = QFileInfo(path).suffix();
    if (extension == QLatin1String("prefPane"))
        return DeletedBundleTypePreferencePane;
    if (extension == QLatin1String("saver"))
        return DeletedBundleTypeScreenSaver;
    return isSandboxed ? DeletedBundleTypeSandboxedApplication : DeletedBundleTypeApplication;
}
