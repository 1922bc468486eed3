/*
 * Turns an extension into a pair of identifiers, and the pair into stored bytes and back. Both
 * ways in end at initWithGroupIdentifier, which refuses null identifiers; toData writes the pair
 * only, so an item rebuilt by createWithData has no extension attached and extItem gives null.
 */
#include "Model/Leftovers/ExtensionTrackerItem.h"

#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/ExtSkipItem.h"
#include "Platform/Foundation/KeyedArchive.h"

#include <QVariantMap>

ExtensionTrackerItem::ExtensionTrackerItem(PassKey, QString groupIdentifier, QString extensionIdentifier)
    : m_groupIdentifier(std::move(groupIdentifier))
    , m_extensionIdentifier(std::move(extensionIdentifier))
{
}

std::shared_ptr<ExtensionTrackerItem> ExtensionTrackerItem::createWithExtension(
    const std::shared_ptr<GenericExtItem>& extension)
{
    if (!extension)
        return nullptr;
    auto item = initWithGroupIdentifier(
        ExtSkipItem::buildIdentifierForGroup(extension->extGroup()), extension->skipItemUniqueIdentifier());
    if (item)
        item->setExtensionItem(extension);
    return item;
}

std::shared_ptr<ExtensionTrackerItem> ExtensionTrackerItem::createWithData(const std::optional<QByteArray>& data)
{
    if (!data)
        return nullptr;
    const QVariant root = Platform::KeyedArchive::unarchivedObjectFromData(*data);
    if (root.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap dictionary = root.toMap();
    const QVariant group = dictionary.value(kGroupKey);
    const QVariant extension = dictionary.value(kExtensionKey);
    // A missing key yields an invalid QVariant and is refused here as well. Testing the type
    // matters because toString would turn a stored number such as 5 into the text "5".
    if (group.typeId() != QMetaType::QString || extension.typeId() != QMetaType::QString)
        return nullptr;
    return initWithGroupIdentifier(group.toString(), extension.toString());
}

std::shared_ptr<ExtensionTrackerItem> ExtensionTrackerItem::initWithGroupIdentifier(
    const QString& groupIdentifier, const QString& extensionIdentifier)
{
    // Null is refused but empty text passes, so an item may have an empty identity.
    if (groupIdentifier.isNull() || extensionIdentifier.isNull())
        return nullptr;
    return std::make_shared<ExtensionTrackerItem>(PassKey {}, groupIdentifier, extensionIdentifier);
}

std::optional<QByteArray> ExtensionTrackerItem::toData() const
{
    const QByteArray archive = Platform::KeyedArchive::archivedDataWithRootObject(
        QVariantMap { { kGroupKey, m_groupIdentifier }, { kExtensionKey, m_extensionIdentifier } });
    // An empty archive is given back as none, so the caller has one way to see that there is
    // nothing to store.
    if (archive.isEmpty())
        return std::nullopt;
    return archive;
}
