/*
 * Makes tracked leftovers from a list entry, from stored bytes or from an identifier. The first
 * two end in the third, createWithIdentifier, which turns down a null text. Only the way from a
 * list entry also links the item to its leftover.
 */
#include "Model/Leftovers/RemainsTrackedItem.h"

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsListEntry.h"

#include <QStringDecoder>

RemainsTrackedItem::RemainsTrackedItem(PassKey, QString identifier)
    : m_uniqueIdentifier(std::move(identifier))
{
}

std::shared_ptr<RemainsTrackedItem> RemainsTrackedItem::createForAppItem(const std::shared_ptr<AppsListEntry>& appItem)
{
    const auto domain = appItem ? appItem->domainIdentifier() : nullptr;
    if (!domain)
        return nullptr;
    auto item = createWithIdentifier(domain->uniqueIdentifier());
    if (item)
        item->setAppItem(appItem);
    return item;
}

std::shared_ptr<RemainsTrackedItem> RemainsTrackedItem::createWithData(const std::optional<QByteArray>& data)
{
    if (!data)
        return nullptr;
    // Stateless makes a character cut off at the end of the bytes an error, where a stateful
    // decoder would wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*data);
    if (decoder.hasError())
        return nullptr;
    // A decoded empty text is still a text.
    return createWithIdentifier(text.isNull() ? QString(QLatin1String("")) : text);
}

std::shared_ptr<RemainsTrackedItem> RemainsTrackedItem::createWithIdentifier(const QString& identifier)
{
    if (identifier.isNull())
        return nullptr;
    return std::make_shared<RemainsTrackedItem>(PassKey {}, identifier);
}
