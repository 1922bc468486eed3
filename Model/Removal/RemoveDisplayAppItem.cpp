/*
 * Turns an application entry and its related files into a row with sub rows and cached totals.
 * Creation fills the sub rows and the cached list first; cacheInfo then counts over that list and
 * takes the size if it is known. Later calls of cacheInfo, as from enumerateRemovePairs, leave the
 * name and count alone and add only a size that was still missing.
 */
#include "Model/Removal/RemoveDisplayAppItem.h"

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/NSStringFileSize.h"
#include "Core/SimpleFileTree.h"
#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"

namespace {

bool isBundle(const AppDependencyItem& item)
{
    const auto& found = item.getDepFileItem();
    return found && found->isBundleDepItem();
}

// What was found inside the file when it was sized; 0 when any link of the
// way there is missing, as for a Dock icon or login item.
int64_t countOfInnerEntries(const AppDependencyItem& item)
{
    const auto& found = item.getDepFileItem();
    const auto fileItem = found ? found->getFileItem() : nullptr;
    const auto data = fileItem ? fileItem->getData() : nullptr;
    const auto tree = data ? data->subItems() : nullptr;
    return tree ? tree->countOfItems() : 0;
}

} // namespace

std::shared_ptr<RemoveDisplayAppItem> RemoveDisplayAppItem::initWithFactory(const RemoveDisplayAppItemFactory& factory)
{
    if (!factory.item())
        return nullptr;
    auto row = adopt(std::make_shared<RemoveDisplayAppItem>(PassKey {}, factory.item(), factory.type()));
    // Has to come before cacheInfo: the count is taken once, and over a list not yet filled it
    // would stay 0 and make isEmpty true.
    row->addRelatedFiles(factory.dependencies());
    row->cacheInfo();
    return row;
}

RemoveDisplayAppItem::RemoveDisplayAppItem(
    PassKey key, std::shared_ptr<AppsListEntry> item, RemoveDisplayAppItemRemoveType removeType)
    : RemoveDisplayItem(key, RemoveDisplayItemTypeApp)
    , m_item(std::move(item))
    , m_removeType(removeType)
{
}

void RemoveDisplayAppItem::addRelatedFiles(const std::optional<Dependencies>& dependencies)
{
    // Two lists, so that each group keeps its visiting order. Visiting file A, bundle B and file C
    // gives the sub rows A, B, C but the cached list B, A, C.
    Dependencies bundles;
    Dependencies others;
    const auto visit = [&](const std::shared_ptr<AppDependencyItem>& dependency) {
        // Dropped here, a null gets no place in the cached list either, so the loops over that
        // list dereference without a check.
        if (!dependency)
            return;
        (isBundle(*dependency) ? bundles : others).push_back(dependency);
        addDependency(dependency);
    };
    // A given list replaces the item's own even when it is empty. If none was given and the item
    // has no list either, the row stays without files.
    if (dependencies) {
        for (const auto& dependency : *dependencies)
            visit(dependency);
    } else if (const auto list = m_item->getDependencies()) {
        list->iterateAllDependencyItemsWithBlock(visit);
    }
    // The sub rows, and so the order of removal, keep the visiting order;
    // the cached list serves the count, the size and the screen.
    m_cachedRemoveList = std::move(bundles);
    m_cachedRemoveList.insert(m_cachedRemoveList.end(), others.begin(), others.end());
}

// Adds the sub row only. The cached list, from which the count and the sum are taken, is filled by
// addRelatedFiles.
void RemoveDisplayAppItem::addDependency(const std::shared_ptr<AppDependencyItem>& dependency)
{
    addSubItem(RemoveDisplayAppDependencyItem::initWithAppDependencyItem(dependency));
}

int64_t RemoveDisplayAppItem::getCachedSize() const
{
    return m_cachedSize ? static_cast<int64_t>(*m_cachedSize) : 0;
}

QString RemoveDisplayAppItem::getCachedDisplaySize() const
{
    return m_cachedDisplaySize.value_or(QString());
}

std::shared_ptr<DomainIdentifier> RemoveDisplayAppItem::getCachedId() const
{
    return m_item->domainIdentifier();
}

std::shared_ptr<BaseAppItem> RemoveDisplayAppItem::iconApplication() const
{
    if (m_removeType == RemoveDisplayAppItemRemoveTypeFiles)
        return nullptr;
    // Also null when the entry is of a kind that does not derive from BaseAppItem.
    return std::dynamic_pointer_cast<BaseAppItem>(m_item);
}

bool RemoveDisplayAppItem::isCanRemove() const
{
    const auto container = m_item->dependenciesContainer();
    return container && container->isSizeCalculated();
}

void RemoveDisplayAppItem::cacheInfo()
{
    // The name doubles as the mark that all three values were taken; an empty name counts too,
    // since the optional then holds a value.
    if (!m_cachedName) {
        m_cachedName = m_item->displayName();
        int64_t count = 0;
        // Each related file counts as itself plus what was found inside it: a folder with 4 inner
        // entries and a Dock icon give 5 + 1 = 6.
        for (const auto& dependency : m_cachedRemoveList)
            count += 1 + countOfInnerEntries(*dependency);
        m_cachedCountOfDependencies = count;
        m_cachedIsLeftover = m_item->isLeftover();
    }
    if (isCanRemove())
        updateCachedSize();
}

void RemoveDisplayAppItem::updateCachedSize()
{
    // The base call runs every time, for the sub rows; the test after it keeps only the row's own
    // sum from being taken twice.
    RemoveDisplayItem::updateCachedSize();
    if (m_cachedDisplaySize)
        return;
    uint64_t total = 0;
    for (const auto& dependency : m_cachedRemoveList)
        total += dependency->getSize();
    m_cachedDisplaySize = NSStringFileSize::convertToStringFromFileSize(total);
    m_cachedSize = total;
}

// Once the entry has left its list, the cached values stay as they were, but the pairs are still
// handed out.
void RemoveDisplayAppItem::enumerateRemovePairs(const RemovePairBlock& block)
{
    // Sizes that became known since the row was made are taken now.
    if (!isRemovedAppItem())
        cacheInfo();
    RemoveDisplayItem::enumerateRemovePairs(block);
}

bool RemoveDisplayAppItem::isRemovedAppItem() const
{
    // An entry without a list counts as removed.
    const auto list = m_item->getList();
    return !list || !list->isContainsAppItem(m_item);
}

void RemoveDisplayAppItem::calculateSizeWithSizeCalculation(SizeCalculation& sizeCalculation) const
{
    sizeCalculation.calculateWithHighPrioritySizeOfAppItem(
        AppsListManager::GetInstance()->sizeCalculationItemOfApp(m_item));
}
