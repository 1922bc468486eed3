/*
 * Creates the records of removed items and turns them into JSON objects for the report. The kind
 * is held as a plain number, which typeOfRelatedFileBundle() can supply for bundles, and becomes
 * its code text only in toJSON().
 */
#include "Network/RemovedItemDataCollected.h"

#include <QFileInfo>

#include <iterator>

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
    // Only the address is used and the object is never read; null gives "0".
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
    // The sandbox flag counts only here: a sandboxed "Clock.saver" is still a screen saver, while
    // "Clock.Saver" ends up as an application.
    return isSandboxed ? DeletedBundleTypeSandboxedApplication : DeletedBundleTypeApplication;
}

QJsonObject RemovedItemDataCollected::toJSON() const
{
    QJsonObject object;
    // Tests for null, not for empty: an empty text that is not null is written as "".
    if (!m_bundleId.isNull())
        object.insert(RemoveDataJSON::bundleIdKey, m_bundleId);
    if (!m_name.isNull())
        object.insert(RemoveDataJSON::nameKey, m_name);
    if (!m_version.isNull())
        object.insert(RemoveDataJSON::versionKey, m_version);
    if (const std::optional<QString> code = stringRepresentationOfDeletedBundleType(m_type))
        object.insert(RemoveDataJSON::typeKey, *code);
    return object;
}

std::optional<QString> RemovedItemDataCollected::stringRepresentationOfDeletedBundleType(int32_t type)
{
    // Indexed by DeletedBundleType, so the order must follow the enum: 4 gives "ss", 5 gives "pp".
    static const char* const codes[]
        = { "a", "as", "la", "li", "ss", "pp", "ip", "w", "bes", "bef", "bec", "beo", "unknown" };
    // The type is an unchecked number from the caller; for -1 or 13 toJSON() leaves out "type".
    if (type < 0 || type >= int32_t(std::size(codes)))
        return std::nullopt;
    return QString::fromLatin1(codes[type]);
}
