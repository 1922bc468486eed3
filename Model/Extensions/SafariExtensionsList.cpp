#include "Model/Extensions/SafariExtensionsList.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/BrowserFiles.h"
#include "Platform/Foundation/PlistNode.h"
#include "Platform/Foundation/PropertyList.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace SafariExtensionsList {

namespace {

const char* const kInstalledExtensions = "Installed Extensions";

// The text of a string node, read through its length (the copying getter
// aborts on a NUL, which the reader refuses anyway); null for another kind.
QString stringOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return {};
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, qsizetype(length)) : QString(QLatin1String(""));
}

// The array's items in their order, walked once: fetching item i of a
// libplist array walks it from its start.
std::vector<plist_t> itemsOf(plist_t array)
{
    std::vector<plist_t> items;
    items.reserve(plist_array_get_size(array));
    plist_array_iter iter = nullptr;
    plist_array_new_iter(array, &iter);
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, iter, &item);
        if (!item)
            break;
        items.push_back(item);
    }
    std::free(iter);
    return items;
}

bool sameNode(plist_t left, plist_t right);

// The two containers' children in their order, pairwise: their items, or
// their keys and values.
bool sameChildren(plist_t left, plist_t right)
{
    if (plist_get_node_type(left) == PLIST_ARRAY) {
        const std::vector<plist_t> leftItems = itemsOf(left);
        const std::vector<plist_t> rightItems = itemsOf(right);
        return std::equal(leftItems.begin(), leftItems.end(), rightItems.begin(), rightItems.end(), sameNode);
    }
    if (plist_dict_get_size(left) != plist_dict_get_size(right))
        return false;
    plist_dict_iter leftIter = nullptr;
    plist_dict_iter rightIter = nullptr;
    plist_dict_new_iter(left, &leftIter);
    plist_dict_new_iter(right, &rightIter);
    bool same = true;
    for (;;) {
        char* leftKey = nullptr;
        char* rightKey = nullptr;
        plist_t a = nullptr;
        plist_t b = nullptr;
        plist_dict_next_item(left, leftIter, &leftKey, &a);
        plist_dict_next_item(right, rightIter, &rightKey, &b);
        const bool ended = !leftKey || !rightKey;
        same = ended ? !leftKey && !rightKey : std::strcmp(leftKey, rightKey) == 0 && sameNode(a, b);
        std::free(leftKey);
        std::free(rightKey);
        if (ended || !same)
            break;
    }
    std::free(leftIter);
    std::free(rightIter);
    return same;
}

// Equal in kind and value, the children of containers in their order (the
// library compares containers by their address only).
bool sameNode(plist_t left, plist_t right)
{
    const plist_type kind = plist_get_node_type(left);
    if (kind != plist_get_node_type(right))
        return false;
    if (kind == PLIST_ARRAY || kind == PLIST_DICT)
        return sameChildren(left, right);
    return plist_compare_node_value(left, right);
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
    const std::vector<plist_t> items = itemsOf(list);
    const auto matched = std::find_if(items.begin(), items.end(), [&identifier](plist_t entry) {
        return plist_get_node_type(entry) == PLIST_DICT
            && stringOf(plist_dict_get_item(entry, "Bundle Identifier")) == identifier;
    });
    if (matched == items.end())
        return data;
    // That entry and every one equal to it go; the rest keep their order.
    plist_t removed = *matched;
    plist_t kept = plist_new_array();
    for (plist_t entry : items) {
        if (entry != removed && !sameNode(entry, removed))
            plist_array_append_item(kept, plist_copy(entry));
    }
    plist_dict_set_item(root.get(), kInstalledExtensions, kept);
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
    const auto edit = [&identifier](const QByteArray& bytes, bool& changed) {
        return removingBundleIdentifier(bytes, identifier, &changed);
    };
    if (write)
        return BrowserFiles::editFile(path, BrowserPluginExtItemTypeSafari, edit);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (BrowserFiles::isBrowserRunning(BrowserPluginExtItemTypeSafari))
        return BrowserFiles::browserRunningError(BrowserPluginExtItemTypeSafari, path);
    Platform::Error error;
    const auto data = BrowserFiles::read(path, &error);
    if (!data)
        return BrowserFiles::unreadableFileError(path, error);
    // What the edit will need, without making the edit: writing the list
    // out is most of the edit's time for a long one.
    const auto list = Platform::PropertyList::fromData(*data);
    if (!list || list->typeId() != QMetaType::QVariantMap)
        return BrowserFiles::unreadableFileError(path, std::nullopt);
    return std::nullopt;
}

} // namespace SafariExtensionsList
