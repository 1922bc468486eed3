/*
 * Compares sets of items by identity key to find what has appeared since the last save.
 * preloadInfo has to run first, since it fills the previous set and decides whether this is a
 * first start; setCurrentContent then supplies the set that updateInfo compares with it.
 * saveContent only notifies the listener, while saveTo makes the current set the previous one and
 * puts it into the data.
 */
#include "Model/Leftovers/ItemsContentTrackingBehaviour.h"

#include "Model/Leftovers/ContentTrackingBehaviourListener.h"
#include "Model/Leftovers/ContentTrackingData.h"

#include <QVariantList>

namespace {

// Keys are unique, so equal sizes and every key of a found in b mean equal key sets: {x, y}
// against {x, z} fails at y. The values are not compared.
bool sameItems(const TrackedItems& a, const TrackedItems& b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        if (!b.contains(it.key()))
            return false;
    }
    return true;
}

} // namespace

void ItemsContentTrackingBehaviour::setListener(const std::shared_ptr<ContentTrackingBehaviourListener>& listener)
{
    m_listener = listener;
}

std::shared_ptr<TrackedItem> ItemsContentTrackingBehaviour::buildItemFromData(const QByteArray&) const
{
    return nullptr;
}

void ItemsContentTrackingBehaviour::preloadInfo(ContentTrackingData& data)
{
    m_isFirstStart = true;
    TrackedItems items;
    const std::optional<QVariant> content = data.objectForKey(kContentKey);
    if (content && content->typeId() == QMetaType::QVariantList) {
        m_isFirstStart = false;
        for (const QVariant& element : content->toList()) {
            if (element.typeId() != QMetaType::QByteArray)
                continue;
            if (auto item = buildItemFromData(element.toByteArray())) {
                // The key is read before the move, because the order in which one call evaluates
                // its arguments is unspecified.
                const QString key = item->identity();
                items.insert(key, std::move(item));
            }
        }
    }
    m_previousContent = std::make_shared<const TrackedItems>(std::move(items));
}

void ItemsContentTrackingBehaviour::updateInfo()
{
    // Each set is loaded once, so a swap on another thread cannot change it between the comparison
    // and the loop.
    const Items current = m_currentContent.load();
    const Items previous = m_previousContent.load();
    if (!current || sameItems(*current, *previous))
        return;
    TrackedItems newest;
    for (auto it = current->cbegin(); it != current->cend(); ++it) {
        if (!previous->contains(it.key()))
            newest.insert(it.key(), it.value());
    }
    // Counted before newest is moved away. Previous {a, b} and current {b, c} give {c}, a count of
    // 1 against 2.
    const qsizetype count = newest.size();
    m_newestItems = std::make_shared<const TrackedItems>(std::move(newest));
    m_isAllItemsNewest = m_isFirstStart && count >= current->size();
}

void ItemsContentTrackingBehaviour::saveTo(ContentTrackingData& data)
{
    const Items current = m_currentContent.load();
    const Items saved = current ? current : std::make_shared<const TrackedItems>();
    m_previousContent = saved;
    QVariantList elements;
    elements.reserve(saved->size());
    for (const auto& item : *saved) {
        if (const std::optional<QByteArray> bytes = item->toData())
            elements.append(*bytes);
    }
    data.removeAllObjects();
    data.setObject(QVariant(elements), kContentKey);
}

void ItemsContentTrackingBehaviour::setCurrentContent(TrackedItems items)
{
    m_currentContent = std::make_shared<const TrackedItems>(std::move(items));
}

void ItemsContentTrackingBehaviour::saveContent()
{
    const Items current = m_currentContent.load();
    if (!current)
        return;
    // A first start goes on to the listener even when both sets are empty.
    if (!m_isFirstStart && sameItems(*current, *m_previousContent.load()))
        return;
    m_isFirstStart = false;
    if (const auto listener = m_listener.lock())
        listener->onContentTrackingBehaviourNeedSave(*this);
}

void ItemsContentTrackingBehaviour::resetNewestItems()
{
    m_newestItems = Items();
    m_isAllItemsNewest = false;
}
