/*
 * Wraps one dependency item as a row, with its name, path, type and shared mark copied at
 * construction. The size is taken once by updateCachedSize, at creation if it is known by then and
 * otherwise on a later call; the display text is made from it on first request. For removal the
 * row hands out itself together with the item, and it reports a path only when the item is a file.
 */
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/NSStringFileSize.h"
#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

std::shared_ptr<SimpleFileTree> fileTreeOf(const AppDependencyItem& item)
{
    const auto& found = item.getDepFileItem();
    const auto fileItem = found ? found->getFileItem() : nullptr;
    const auto data = fileItem ? fileItem->getData() : nullptr;
    return data ? data->subItems() : nullptr;
}

// The row's icon is read when the row is first drawn, which for the rows
// of a collapsed application is often after the removal: a file gone by
// then shows the icon of what the scan found it to be.
QIcon iconOf(const AppDependencyItem& item, const QString& path)
{
    struct stat status { };
    // Only ENOENT counts as gone. lstat looks at a link itself, so a link whose target is missing
    // is still there, and another error, such as a folder that may not be read, keeps the item's
    // own icon.
    if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &status) == 0 || errno != ENOENT)
        return item.getIcon();
    const auto& found = item.getDepFileItem();
    const auto fileItem = found ? found->getFileItem() : nullptr;
    return Platform::WorkspaceIcons::iconForGoneEntry(path, fileItem && fileItem->isDir());
}

} // namespace

std::shared_ptr<RemoveDisplayAppDependencyItem> RemoveDisplayAppDependencyItem::initWithAppDependencyItem(
    const std::shared_ptr<AppDependencyItem>& item)
{
    if (!item)
        return nullptr;
    auto row = adopt(std::make_shared<RemoveDisplayAppDependencyItem>(PassKey {}, item));
    // An unknown size is left for a later call, because updateCachedSize takes effect only once.
    if (row->isCanRemove())
        row->updateCachedSize();
    row->m_cashedSimpleFileTree = fileTreeOf(*item);
    return row;
}

// The copies are read through m_item, as the parameter has been moved from by then. This works
// because m_item is declared before them in the class.
RemoveDisplayAppDependencyItem::RemoveDisplayAppDependencyItem(PassKey key, std::shared_ptr<AppDependencyItem> item)
    : RemoveDisplayItem(key, RemoveDisplayItemTypeFile)
    , m_item(std::move(item))
    , m_cachedName(m_item->getName())
    , m_cachedPath(m_item->getPath())
    , m_cachedDepItemType(m_item->getType())
    , m_cachedIsShared(m_item->isShared())
{
}

QIcon RemoveDisplayAppDependencyItem::getCachedIcon() const
{
    if (!m_cachedIcon)
        m_cachedIcon = iconOf(*m_item, m_cachedPath);
    return *m_cachedIcon;
}

bool RemoveDisplayAppDependencyItem::isActuallyRemoved() const
{
    return m_item->checkIsRemovedByUser();
}

bool RemoveDisplayAppDependencyItem::isCanRemove() const
{
    return !m_item->isNeedCalculateSize();
}

QString RemoveDisplayAppDependencyItem::getCachedDisplaySize() const
{
    // The two tests differ: a Dock icon or login item has its size marked as taken but no
    // displayed bytes, so its text stays empty, while a file of 0 bytes does get a text.
    if (!m_isSizeCached || !m_displayedBytes)
        return QString();
    if (!m_cachedDisplaySize)
        m_cachedDisplaySize = NSStringFileSize::convertToStringFromFileSize(*m_displayedBytes);
    return *m_cachedDisplaySize;
}

void RemoveDisplayAppDependencyItem::updateCachedSize()
{
    if (m_isSizeCached)
        return;
    // Final from here on, for every type. A call before the size is known would fix the displayed
    // bytes at 0, which is why initWithAppDependencyItem asks isCanRemove first.
    m_isSizeCached = true;
    noteFilesChanged();
    if (m_cachedDepItemType != AppDependencyItem::TypeFile) {
        m_cachedSize = 0;
        return;
    }
    // Written out when a row shows it: most rows of a long review never do.
    m_displayedBytes = m_item->isNeedCalculateSize() ? 0 : m_item->getSize();
    m_cachedSize = static_cast<int64_t>(m_item->getSize());
    // What the folder holds is stored with its size: a row made before the
    // size was known would otherwise never show it.
    if (!m_cashedSimpleFileTree)
        m_cashedSimpleFileTree = fileTreeOf(*m_item);
}

void RemoveDisplayAppDependencyItem::enumerateRemovePairs(const RemovePairBlock& block)
{
    // The row stands for what is shown, the item for what is removed.
    block(self(), m_item);
}

void RemoveDisplayAppDependencyItem::calculateSizeWithSizeCalculation(SizeCalculation& sizeCalculation) const
{
    sizeCalculation.calculateWithHighPrioritySizeOfAppDependencyItem(
        AppsListManager::GetInstance()->sizeCalculationItemOfDependency(m_item));
}

void RemoveDisplayAppDependencyItem::enumerateFileURLs(const FileURLBlock& block) const
{
    if (m_cachedDepItemType != AppDependencyItem::TypeFile)
        return;
    // The path is asked from the item at each call and is not m_cachedPath; the size is the cached
    // one, so 0 until it was taken.
    block(QUrl::fromLocalFile(m_item->getUnifiedRemoveFileItemPath()), isMarkedAsRemoved(), getCachedSize());
}

void RemoveDisplayAppDependencyItem::enumerateFilePaths(const FilePathBlock& block) const
{
    if (m_cachedDepItemType != AppDependencyItem::TypeFile)
        return;
    block(m_item->getUnifiedRemoveFileItemPath(), isMarkedAsRemoved(), getCachedSize());
}
