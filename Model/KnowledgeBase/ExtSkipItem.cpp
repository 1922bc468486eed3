/*
 * Builds skip list entries from stored dictionaries or from live extension items, and keeps their
 * members as texts in one map. Entries built from a live item hold on to it and ask it for their
 * icon first. The fallback image comes from a provider shared by the whole process, which a mutex
 * guards.
 */
#include "Model/KnowledgeBase/ExtSkipItem.h"

#include "Model/KnowledgeBase/ExtSkipItemGenerator.h"
#include "Model/KnowledgeBase/ExtSkipList.h"

#include <mutex>

namespace {

std::mutex& iconProviderMutex()
{
    static std::mutex mutex;
    return mutex;
}

ExtSkipItem::GroupIconProvider& iconProvider()
{
    // Created on first use, so a provider can be registered at any time, even while other static
    // objects are being built. It is empty until then.
    static ExtSkipItem::GroupIconProvider provider;
    return provider;
}

} // namespace

std::shared_ptr<ExtSkipItem> ExtSkipItem::init()
{
    return std::make_shared<ExtSkipItem>();
}

std::shared_ptr<ExtSkipItem> ExtSkipItem::initWithInfo(const std::optional<QVariantMap>& info)
{
    auto item = init();
    if (!info)
        return item;
    for (auto it = info->cbegin(); it != info->cend(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            item->m_info.insert(it.key(), it.value().toString());
    }
    return item;
}

std::shared_ptr<ExtSkipItem> ExtSkipItem::initWithGenerator(const std::shared_ptr<ExtSkipItemGenerator>& generator)
{
    auto item = init();
    if (!generator)
        return item;
    item->m_skipItemGenerator = generator;
    item->setProperty(buildIdentifierForGroup(generator->skipItemExtGroup()), kGroupIdKey);
    // setProperty drops null values, so an item without a path, say, gets an entry without that
    // key.
    item->setProperty(generator->skipItemUniqueIdentifier(), kUniqueIdentifierKey);
    item->setProperty(generator->skipItemDisplayName(), kDisplayNameKey);
    item->setProperty(generator->skipItemPath(), kPathKey);
    return item;
}

QString ExtSkipItem::buildIdentifierForGroup(const std::shared_ptr<ExtSkipListGroup>& group)
{
    if (!group)
        return {};
    return ExtSkipList::convertGroupIdentifierFromGroupType(group->type());
}

void ExtSkipItem::setGroupIconProvider(GroupIconProvider provider)
{
    std::lock_guard lock(iconProviderMutex());
    iconProvider() = std::move(provider);
}

QVariantMap ExtSkipItem::infoDictionary() const
{
    QVariantMap dictionary;
    for (auto it = m_info.cbegin(); it != m_info.cend(); ++it)
        dictionary.insert(it.key(), it.value());
    return dictionary;
}

QString ExtSkipItem::propertyWithKey(const QString& key) const
{
    if (key.isNull())
        return {};
    return m_info.value(key);
}

void ExtSkipItem::setProperty(const QString& value, const QString& key)
{
    // Only null is refused: an empty text is stored as a value. A null therefore cannot clear a
    // member that is already set.
    if (value.isNull() || key.isNull())
        return;
    m_info.insert(key, value);
}

QImage ExtSkipItem::icon() const
{
    if (m_skipItemGenerator) {
        QImage image = m_skipItemGenerator->skipItemIcon();
        // A live item without an image falls through to the standard image of its kind.
        if (!image.isNull())
            return image;
    }
    const ExtGroupType type = ExtSkipList::convertGroupTypeFromGroupIdentifier(groupIdentifier());
    if (type == ExtGroupTypeNone)
        return {};
    GroupIconProvider provider;
    {
        // The provider is copied under the lock and called after it is released. Otherwise a
        // provider that calls setGroupIconProvider would lock the same mutex twice, and a slow one
        // would hold up other threads.
        std::lock_guard lock(iconProviderMutex());
        provider = iconProvider();
    }
    return provider ? provider(type) : QImage();
}
