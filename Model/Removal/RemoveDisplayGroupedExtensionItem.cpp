/*
 * Groups the rows of an extension and its files under a single row that shows the extension's own
 * total. The sub rows are attached when the group is made, and those with a file URL also go into
 * a file tree. Later isCanRemove waits for the extension's size, after which updateCachedSize
 * takes it for good.
 */
#include "Model/Removal/RemoveDisplayGroupedExtensionItem.h"

#include "Core/NSStringFileSize.h"
#include "Core/SimpleFileTree.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"

std::shared_ptr<RemoveDisplayGroupedExtensionItem> RemoveDisplayGroupedExtensionItem::initWithExtensionItem(
    const std::shared_ptr<GenericExtItem>& item, const Items& subItems)
{
    if (!item)
        return nullptr;
    // Adopted before any sub row is added: addSubItem copies the group's own weak link into the
    // sub row as its parent.
    auto group = adopt(std::make_shared<RemoveDisplayGroupedExtensionItem>(PassKey {}, item));
    for (const Item& subItem : subItems) {
        if (!subItem)
            continue;
        group->addSubItem(subItem);
        // Only file rows have a file to show; a login item's row has none.
        if (const auto file = std::dynamic_pointer_cast<RemoveDisplayFileItem>(subItem)) {
            const QUrl url = file->buildURL();
            if (!url.isEmpty())
                group->m_cachedFakeFileTree->addItemWithURL(url, false, false);
        }
    }
    return group;
}

RemoveDisplayGroupedExtensionItem::RemoveDisplayGroupedExtensionItem(PassKey key, std::shared_ptr<GenericExtItem> item)
    : RemoveDisplayItem(key, RemoveDisplayItemTypeExtension)
    , m_extItem(std::move(item))
    , m_cachedIcon(m_extItem->buildIcon())
    , m_cachedName(m_extItem->name().isNull() ? QStringLiteral("") : m_extItem->name())
    , m_cachedFakeFileTree(std::make_shared<SimpleFileTree>())
{
}

QString RemoveDisplayGroupedExtensionItem::getCachedDisplaySize() const
{
    return m_cachedDisplaySize.value_or(QStringLiteral(""));
}

bool RemoveDisplayGroupedExtensionItem::isCanRemove() const
{
    if (!m_extItem->totalSizeCalculated())
        return false;
    // The base refuses a row without sub rows; an extension alone can be removed.
    return !hasSubItems() || RemoveDisplayItem::isCanRemove();
}

void RemoveDisplayGroupedExtensionItem::updateCachedSize()
{
    RemoveDisplayItem::updateCachedSize();
    // The text marks the size as taken, so a total of 0 is not read again. Call this only once
    // isCanRemove holds, since the first total stays.
    if (m_cachedDisplaySize)
        return;
    // The extension's total, not the sum of its rows: computed once.
    m_cachedSize = int64_t(m_extItem->totalSize());
    m_cachedDisplaySize = NSStringFileSize::convertToStringFromFileSize(m_extItem->totalSize());
}
