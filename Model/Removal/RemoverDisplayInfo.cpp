#include "Model/Removal/RemoverDisplayInfo.h"

#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoveDisplayInfoRemoveTree.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfoListener.h"

#include <algorithm>

std::shared_ptr<RemoverDisplayInfo> RemoverDisplayInfo::init()
{
    return std::make_shared<RemoverDisplayInfo>(PassKey {});
}

RemoverDisplayInfo::RemoverDisplayInfo(PassKey) { }

RemoverDisplayInfo::~RemoverDisplayInfo() = default;

void RemoverDisplayInfo::setListener(const std::shared_ptr<RemoverDisplayInfoListener>& listener)
{
    m_pListener = listener;
}

void RemoverDisplayInfo::notifyListenerAboutUpdate()
{
    if (const auto listener = m_pListener.lock())
        listener->onRemoverDisplayInfoChanged(shared_from_this());
}

void RemoverDisplayInfo::addRemoveDisplayItem(const Item& item)
{
    if (!item || item->isEmpty() || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    m_items.push_back(item);
    m_countOfItemsForRemove += item->calculateCountOfUnifiedRemoveItems();
}

void RemoverDisplayInfo::iterateItemsWithBlock(const std::function<void(const Item&)>& block) const
{
    for (const Item& item : m_items)
        block(item);
}

void RemoverDisplayInfo::addEmptyFolderPathForRemove(const QString& path)
{
    if (!path.isNull())
        m_emptyFolderPaths.append(path);
}

void RemoverDisplayInfo::checkPosibilityOfRemoveWithListener(
    const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener)
{
    if (m_removePossibilityChecker)
        return;
    m_removePossibilityChecker
        = RemoveDisplayInfoRemovePossibilityChecker::initWithInfo(shared_from_this(), m_items, listener);
}

bool RemoverDisplayInfo::isPossibleToRemove() const
{
    return m_removePossibilityChecker && m_removePossibilityChecker->isPossibleToRemove();
}

uint64_t RemoverDisplayInfo::calculateTotalSizeIncludedAlreadyDeleted(bool includeAlreadyDeleted) const
{
    RemoveDisplayInfoRemoveTree tree;
    for (const Item& item : m_items) {
        item->enumerateFileURLs([&](const QUrl& url, bool isMarkedAsRemoved, int64_t size) {
            if (includeAlreadyDeleted || !isMarkedAsRemoved)
                tree.addURL(url, size);
        });
    }
    return static_cast<uint64_t>(std::max<int64_t>(tree.calculateTotalSizeSuitableForDisplay(), 0));
}

uint64_t RemoverDisplayInfo::calculateTotalSize() const
{
    return m_nTotalSize != 0 ? m_nTotalSize : calculateTotalSizeIncludedAlreadyDeleted(true);
}

uint64_t RemoverDisplayInfo::calculateTotalSizeThatNeedToRemove() const
{
    return calculateTotalSizeIncludedAlreadyDeleted(false);
}
