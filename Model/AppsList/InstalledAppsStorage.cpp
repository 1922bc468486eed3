/*
 * Keeps a set of record texts in memory, backed by a property list file. Loading happens in the
 * constructor, addInfo then tells new applications from known ones by comparing whole texts, and
 * saveStorage writes the set out only after an addition. An empty location turns both loading and
 * saving into no-ops, while addInfo works as usual.
 */
#include "Model/AppsList/InstalledAppsStorage.h"

#include "Core/NSStringJSONEscape.h"
#include "Core/PathsGenerator.h"
#include "Platform/Foundation/PropertyList.h"

#include <QVariantList>
#include <QVariantMap>

InstalledAppsStorage::InstalledAppsStorage()
    : InstalledAppsStorage(defaultLocation())
{
}

InstalledAppsStorage::InstalledAppsStorage(const QString& location)
    : m_location(location)
{
    loadStorage();
}

QString InstalledAppsStorage::defaultLocation()
{
    const QString folder = PathsGenerator::GetInstance().buildFolderInApplicationSupportWithName(kFolderName);
    if (folder.isEmpty())
        return {};
    return PathsGenerator::joinPath(folder, kFileName);
}

void InstalledAppsStorage::loadStorage()
{
    if (m_location.isEmpty())
        return;
    const std::optional<QVariant> root = Platform::PropertyList::readFile(m_location);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap dictionary = root->toMap();
    const QVariant version = dictionary.value(kVersionKey);
    // The version has to be the string "1"; a number 1 in the file is refused like any other
    // version.
    if (version.typeId() != QMetaType::QString || version.toString() != kVersion)
        return;
    const QVariant content = dictionary.value(kContentKey);
    if (content.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList texts = content.toList();
    // One element of another kind makes the whole array suspect.
    for (const QVariant& text : texts) {
        if (text.typeId() != QMetaType::QString)
            return;
    }
    // Loading does not set m_hasChanges, so a storage that was only read is not written back.
    for (const QVariant& text : texts)
        m_content.insert(text.toString());
}

QString InstalledAppsStorage::recordTextForInfo(const InstalledAppCollectedInfo& info)
{
    // Only a null value becomes "?". A null name with identifier "a.b" and version "2" gives
    // ["a.b","?","2"].
    const auto element = [](const QString& value) {
        return QLatin1Char('"') + NSStringJSONEscape::escapeForJSON(value.isNull() ? QStringLiteral("?") : value)
            + QLatin1Char('"');
    };
    return QLatin1Char('[') + element(info.bundleId) + QLatin1Char(',') + element(info.name) + QLatin1Char(',')
        + element(info.version) + QLatin1Char(']');
}

bool InstalledAppsStorage::addInfo(const InstalledAppCollectedInfo& info)
{
    const QString text = recordTextForInfo(info);
    // The text covers all three values, so a new version of a known application counts as new.
    if (m_content.contains(text))
        return false;
    m_content.insert(text);
    m_hasChanges = true;
    return true;
}

void InstalledAppsStorage::saveStorage()
{
    if (m_location.isEmpty() || !m_hasChanges)
        return;
    // Cleared before the write, so further calls do nothing until addInfo records another text.
    m_hasChanges = false;
    QStringList texts(m_content.begin(), m_content.end());
    // A stable order keeps the file the same for the same record.
    texts.sort();
    const QVariantMap dictionary { { kVersionKey, kVersion }, { kContentKey, QVariant(texts) } };
    // A failed write is not retried; the record stays in memory.
    Platform::PropertyList::writeFile(m_location, dictionary, Platform::PropertyList::Format::Xml);
}
