#include "Model/Extensions/SafariExtensionsList.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/BrowserFiles.h"
#include "Platform/Foundation/PlistNode.h"
#include "Platform/Foundation/PropertyList.h"

#include <QFileInfo>

#include <cstdlib>

namespace SafariExtensionsList {

namespace {

const char* const kInstalledExtensions = "Installed Extensions";

QString stringOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return {};
    char* value = nullptr;
    plist_get_string_val(node, &value);
    const QString text = QString::fromUtf8(value);
    std::free(value);
    return text;
}

QByteArray xmlOf(plist_t node)
{
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    const QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return bytes;
}

} // namespace

QString extensionsFolderPath()
{
    return PathsGenerator::joinPath(
        PathsGenerator::GetInstance().getHomeDirectory(), QStringLiteral("/Library/Safari/Extensions/"));
}

QString extensionsPlistPath()
{
    return PathsGenerator::joinPath(extensionsFolderPath(), QStringLiteral("Extensions.plist"));
}

std::optional<QMap<QString, QVariantMap>> entriesByArchiveName(const QByteArray& data)
{
    const auto value = Platform::PropertyList::fromData(data);
    if (!value || value->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant installed = value->toMap().value(QString::fromLatin1(kInstalledExtensions));
    if (installed.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QMap<QString, QVariantMap> entries;
    for (const QVariant& entry : installed.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariant name = entry.toMap().value(QStringLiteral("Archive File Name"));
        if (name.typeId() == QMetaType::QString)
            entries.insert(name.toString(), entry.toMap());
    }
    return entries;
}

std::optional<QByteArray> removingBundleIdentifier(const QByteArray& data, const QString& identifier, bool* changed)
{
    if (changed)
        *changed = false;
    // The shared reader refuses what is too deep or too large once expanded;
    // only then is the data parsed again for the edit.
    if (!Platform::PropertyList::fromData(data))
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    const Platform::PlistPtr root(parsed);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    plist_t list = plist_dict_get_item(root.get(), kInstalledExtensions);
    if (!list || plist_get_node_type(list) != PLIST_ARRAY)
        return data;
    QByteArray matched;
    for (uint32_t index = 0; index < plist_array_get_size(list); ++index) {
        plist_t entry = plist_array_get_item(list, index);
        if (plist_get_node_type(entry) == PLIST_DICT
            && stringOf(plist_dict_get_item(entry, "Bundle Identifier")) == identifier) {
            matched = xmlOf(entry);
            break;
        }
    }
    if (matched.isNull())
        return data;
    for (uint32_t index = plist_array_get_size(list); index-- > 0;) {
        if (xmlOf(plist_array_get_item(list, index)) == matched)
            plist_array_remove_item(list, index);
    }
    if (changed)
        *changed = true;
    char* bytes = nullptr;
    uint32_t length = 0;
    QByteArray result;
    if (data.startsWith("bplist")) {
        plist_to_bin(root.get(), &bytes, &length);
        result = QByteArray(bytes, qsizetype(length));
        plist_to_bin_free(bytes);
    } else {
        plist_to_xml(root.get(), &bytes, &length);
        result = QByteArray(bytes, qsizetype(length));
        plist_to_xml_free(bytes);
    }
    return result;
}

std::optional<Platform::Error> removeBundleIdentifier(const QString& identifier, bool write)
{
    const QString path = extensionsPlistPath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (BrowserFiles::isBrowserRunning(BrowserPluginExtItemTypeSafari))
        return BrowserFiles::browserRunningError(BrowserPluginExtItemTypeSafari, path);
    Platform::Error error;
    const auto data = BrowserFiles::read(path, &error);
    if (!data)
        return BrowserFiles::unreadableFileError(path, error);
    bool changed = false;
    const auto edited = removingBundleIdentifier(*data, identifier, &changed);
    if (!edited)
        return BrowserFiles::unreadableFileError(path, std::nullopt);
    if (!write || !changed)
        return std::nullopt;
    if (!BrowserFiles::replaceFile(path, *edited, &error))
        return error;
    return std::nullopt;
}

} // namespace SafariExtensionsList
