/*
 * Converts a skip list entry to and from its stored JSON object, with the same two keys both ways.
 */
#include "Model/KnowledgeBase/SkipListItem.h"

#include <QJsonValue>

std::shared_ptr<SkipListItem> SkipListItem::initWithPath(const QString& path, bool isDirectory)
{
    return std::make_shared<SkipListItem>(path, isDirectory);
}

std::shared_ptr<SkipListItem> SkipListItem::initWithJSONObject(const QJsonObject& object)
{
    const QJsonValue path = object.value(SkipListItemKeys::path);
    const QJsonValue isDirectory = object.value(SkipListItemKeys::isDirectory);
    // A missing member is neither string nor boolean, so it is refused here, as is the text "true"
    // for isDirectory; nothing is converted.
    if (!path.isString() || !isDirectory.isBool())
        return nullptr;
    return initWithPath(path.toString(), isDirectory.toBool());
}

QJsonObject SkipListItem::toJSONObject() const
{
    QJsonObject object;
    object.insert(SkipListItemKeys::path, m_path);
    object.insert(SkipListItemKeys::isDirectory, m_isDirectory);
    return object;
}
