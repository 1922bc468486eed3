/*
 * Shows a browser extension as a row and is at the same time the object to remove, forwarding the
 * preparation, the removal, its completion and the finishing step to the extension. Icon, name and
 * total size are fixed at construction, while the removed state and the files are asked from the
 * extension at each call.
 */
#include "Model/Removal/RemoveDisplayBrowserExtensionItem.h"

#include "Core/SimpleFileTree.h"
#include "Model/Extensions/BrowserPluginExtItem.h"
#include "Model/Extensions/ExtensionDependencyItem.h"

#include <QUrl>

std::shared_ptr<RemoveDisplayBrowserExtensionItem> RemoveDisplayBrowserExtensionItem::initWithDecentralizedExtItem(
    const std::shared_ptr<BrowserPluginExtItem>& item)
{
    if (!item)
        return nullptr;
    return adopt(std::make_shared<RemoveDisplayBrowserExtensionItem>(PassKey {}, item));
}

// The icon, name and size are read through m_item, which is declared first and so is set before
// them.
RemoveDisplayBrowserExtensionItem::RemoveDisplayBrowserExtensionItem(
    PassKey key, std::shared_ptr<BrowserPluginExtItem> item)
    : RemoveDisplayItem(key, RemoveDisplayItemTypeExtension)
    , m_item(std::move(item))
    , m_icon(m_item->buildIcon())
    , m_name(m_item->name())
    , m_size(int64_t(m_item->totalSize()))
{
}

bool RemoveDisplayBrowserExtensionItem::isActuallyRemoved() const
{
    return m_item->isRemoved();
}

void RemoveDisplayBrowserExtensionItem::enumerateRemovePairs(const RemovePairBlock& block)
{
    // self() gives the base row, which is no UnifiedRemoveItem; a pointer to this class fits both
    // places of the pair.
    const auto row = std::static_pointer_cast<RemoveDisplayBrowserExtensionItem>(self());
    block(row, row);
}

void RemoveDisplayBrowserExtensionItem::enumerateFileURLs(const FileURLBlock& block) const
{
    // An extension without a list is treated like one with an empty list, so the block is not
    // called. The loop runs over its own copy, and the sizes are those of the files now, so their
    // sum may differ from the cached total.
    for (const auto& file : m_item->depItemsCopy().value_or(GenericExtItem::DepItems()))
        block(QUrl::fromLocalFile(file->path()), file->isRemoved(), int64_t(file->fileSize()));
}

void RemoveDisplayBrowserExtensionItem::enumerateFilePaths(const FilePathBlock& block) const
{
    for (const auto& file : m_item->depItemsCopy().value_or(GenericExtItem::DepItems()))
        block(file->path(), file->isRemoved(), int64_t(file->fileSize()));
}

std::shared_ptr<SimpleFileTree> RemoveDisplayBrowserExtensionItem::getCachedSimpleTree() const
{
    auto tree = std::make_shared<SimpleFileTree>();
    for (const auto& file : m_item->depItemsCopy().value_or(GenericExtItem::DepItems()))
        tree->addItemWithURL(QUrl::fromLocalFile(file->path()), false, false);
    return tree;
}

void RemoveDisplayBrowserExtensionItem::removeItemWithListener(
    const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    // The row goes along with the listener, since it is the row, not the extension, that
    // enumerateRemovePairs named as the object to remove. shared_from_this needs a row owned by a
    // shared pointer, as the factory method makes it.
    m_item->removeItemWithListener(listener, shared_from_this());
}

void RemoveDisplayBrowserExtensionItem::onUnifiedRemoveItemRemoveCompleted(
    bool success, const std::optional<Platform::Error>& error)
{
    m_item->onUnifiedRemoveItemRemoveCompleted(success, error);
}

std::optional<Platform::Error> RemoveDisplayBrowserExtensionItem::finishRemovalFoundDone()
{
    return m_item->finishRemovalFoundDone();
}

void RemoveDisplayBrowserExtensionItem::onUnifiedRemoverPrepareForRemove(
    const std::shared_ptr<RemoveAccumulator>& accumulator)
{
    m_item->onUnifiedRemoverPrepareForRemove(accumulator);
}
