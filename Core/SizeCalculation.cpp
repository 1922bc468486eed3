/*
 * Keeps up to m_maxInCalculation files in calculation and refills the free places when a task
 * reports back. Files come from the priority set first, then from the items already found, and
 * only when both are empty are the lists searched for the next application with files to measure.
 * A file stays in m_itemsInCalculation from the start of its task until its completion or a
 * cancellation, which keeps it from being started twice.
 */
#include "Core/SizeCalculation.h"

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/SizeCalculationAppItem.h"
#include "Core/SizeCalculationAppsList.h"
#include "Core/SizeCalculationDependencyItem.h"
#include "Core/SizeCalculationFile.h"
#include "Core/SizeCalculationTask.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>

namespace {

// The data that receives the size, or none when nothing can receive it.
std::shared_ptr<FileItemData> dataOf(const std::shared_ptr<SizeCalculationFile>& file)
{
    const std::shared_ptr<FileItem> item = file ? file->getFileItem() : nullptr;
    return item ? item->getData() : nullptr;
}

bool needsSize(const std::shared_ptr<SizeCalculationFile>& file)
{
    const std::shared_ptr<FileItemData> data = dataOf(file);
    return data && data->isNeedCalculateSize();
}

// The set must not be empty. The value is copied first, since erasing destroys the element the
// iterator refers to.
template <typename Set> typename Set::value_type takeAny(Set& set)
{
    auto first = set.begin();
    typename Set::value_type value = *first;
    set.erase(first);
    return value;
}

} // namespace

SizeCalculation& SizeCalculation::GetInstance()
{
    // Owned by a shared_ptr because calculateNextItem calls shared_from_this, which needs such an
    // owner.
    static const std::shared_ptr<SizeCalculation> instance = std::make_shared<SizeCalculation>(PassKey {});
    return *instance;
}

SizeCalculation::SizeCalculation(PassKey)
    : m_queue(Platform::DispatchQueue::createConcurrent(QStringLiteral("Size Calculation Queue")))
{
    renewAllItems();
}

// A list that is none or already known is not added, but the calculation is started all the same.
void SizeCalculation::calculateSizeOfAppsInList(const std::shared_ptr<SizeCalculationAppsList>& list)
{
    if (list && std::find(m_lists.begin(), m_lists.end(), list) == m_lists.end())
        m_lists.push_back(list);
    startCalculate();
}

void SizeCalculation::startCalculate()
{
    calculateNextItem();
}

void SizeCalculation::cancelAllCalculations()
{
    renewAllItems();
}

// Cancels every running task, not only those of priority files. A file left without a size can be
// found again by a later search; nothing is restarted here.
void SizeCalculation::clearPriorityItems()
{
    cancelPreviousTasks();
    m_priorityItems.clear();
}

void SizeCalculation::calculateWithHighPrioritySizeOfAppItem(const std::shared_ptr<SizeCalculationAppItem>& appItem)
{
    if (!appItem || m_lists.empty())
        return;
    for (const SizeCalculationAppItem::Group& group : appItem->getSizeCalculationGroups()) {
        for (auto item = group.rbegin(); item != group.rend(); ++item)
            addPriorityItem(*item);
    }
}

void SizeCalculation::calculateWithHighPrioritySizeOfAppDependencyItem(
    const std::shared_ptr<SizeCalculationDependencyItem>& item)
{
    if (m_lists.empty())
        return;
    addPriorityItem(item);
}

void SizeCalculation::addPriorityItem(const std::shared_ptr<SizeCalculationDependencyItem>& item)
{
    if (!item || !item->isNeedCalculateSize())
        return;
    const std::shared_ptr<SizeCalculationFile> file = item->getSizeCalculationFile();
    if (file && !m_itemsInCalculation.contains(file))
        m_priorityItems.insert(file);
}

void SizeCalculation::setCachedSizes(const std::optional<CachedSizes>& sizes)
{
    std::lock_guard lock(m_cachedSizesLock);
    m_cachedSizes = sizes;
}

bool SizeCalculation::getCachedSize(uint64_t& size, const QString& path) const
{
    std::lock_guard lock(m_cachedSizesLock);
    if (!m_cachedSizes)
        return false;
    const auto found = m_cachedSizes->constFind(path);
    if (found == m_cachedSizes->constEnd())
        return false;
    size = found.value();
    return true;
}

void SizeCalculation::onSizeCalculationTaskComplete(const std::shared_ptr<SizeCalculationTask>& task,
    const std::shared_ptr<SizeCalculationFile>& depFileItem, uint64_t size)
{
    m_tasks.erase(task);
    if (depFileItem) {
        m_itemsInCalculation.erase(depFileItem);
        // The place is freed in any case, but the size is stored only if the file still has data
        // to receive it.
        if (const std::shared_ptr<FileItemData> data = dataOf(depFileItem))
            data->onSizeCalculated(size);
    }
    // A task that reports at once does so from inside the loop below,
    // which goes on by itself; starting again here would only nest.
    if (!m_isStartingCalculations)
        calculateNextItem();
}

void SizeCalculation::renewAllItems()
{
    cancelPreviousTasks();
    m_itemsInCalculation.clear();
    m_priorityItems.clear();
    m_items.clear();
    m_lists.clear();
    m_searchStarts.clear();
}

// Clearing the files in calculation as well frees their places at once, without waiting for the
// cancelled tasks to report.
void SizeCalculation::cancelPreviousTasks()
{
    for (const std::shared_ptr<SizeCalculationTask>& task : m_tasks)
        task->cancel();
    m_tasks.clear();
    m_itemsInCalculation.clear();
}

std::shared_ptr<SizeCalculationFile> SizeCalculation::getNextItemDataForCalculate()
{
    if (!m_priorityItems.empty())
        return takeAny(m_priorityItems);
    if (m_items.empty())
        findMoreItemsForCalculate();
    if (m_items.empty())
        return nullptr;
    return takeAny(m_items);
}

void SizeCalculation::findMoreItemsForCalculate()
{
    for (const std::shared_ptr<SizeCalculationAppsList>& list : m_lists) {
        // From where the last search met the first application without a
        // size, then from the top once more, since the list may have
        // changed meanwhile: going through every application whose size is
        // known, for each of thousands, held the main thread for seconds.
        const size_t start = m_searchStarts[list.get()];
        // If the last search stopped at position 7, this one skips 0 to 6, and the pass from 0
        // runs only when the first adds nothing. The first list that yields files ends the search,
        // so later lists wait.
        if (addItemsOfNextApplication(*list, start) || (start > 0 && addItemsOfNextApplication(*list, 0)))
            return;
    }
}

bool SizeCalculation::addItemsOfNextApplication(SizeCalculationAppsList& list, size_t from)
{
    bool added = false;
    size_t index = 0;
    std::optional<size_t> firstWithoutSize;
    list.iterateAllItemsForSizeCalculation([&](const std::shared_ptr<SizeCalculationAppItem>& appItem) {
        const size_t at = index++;
        if (at < from || !appItem || appItem->isSizeCalculated())
            return false;
        // Noted even when all files of this application are in calculation already, so that the
        // next search does not pass over it.
        if (!firstWithoutSize)
            firstWithoutSize = at;
        for (const SizeCalculationAppItem::Group& group : appItem->getSizeCalculationGroups()) {
            for (auto item = group.rbegin(); item != group.rend(); ++item) {
                if (!*item || !(*item)->isNeedCalculateSize())
                    continue;
                const std::shared_ptr<SizeCalculationFile> file = (*item)->getSizeCalculationFile();
                // Only what a task can store a size for: anything else
                // would come back here at every search.
                if (!file || m_itemsInCalculation.contains(file) || !needsSize(file))
                    continue;
                m_items.insert(file);
                added = true;
            }
        }
        // False moves on to the next application, so one whose files are all in calculation does
        // not hold up the search.
        return added;
    });
    // When no such application was met, the next search begins at the top. The raw pointer stays
    // valid as a key because m_lists owns the list and both are cleared together.
    m_searchStarts[&list] = firstWithoutSize.value_or(0);
    return added;
}

void SizeCalculation::calculateNextItem()
{
    if (m_isStartingCalculations)
        return;
    m_isStartingCalculations = true;
    // With 3 files in calculation, one more is started and the loop ends at 4. A skipped file has
    // already left its set, so skipping cannot repeat it.
    while (int32_t(m_itemsInCalculation.size()) < m_maxInCalculation) {
        const std::shared_ptr<SizeCalculationFile> file = getNextItemDataForCalculate();
        if (!file)
            break;
        // A file can be both among the priority items and the items of its
        // application; the second time it is in calculation or done already.
        if (m_itemsInCalculation.contains(file) || !needsSize(file))
            continue;
        const auto task = std::make_shared<SizeCalculationTask>(m_queue);
        // Both entries are made before the start: a task may report at once, and its completion
        // must find them to remove, or the file would go on holding a place.
        m_itemsInCalculation.insert(file);
        m_tasks.insert(task);
        task->calculateSizeOfItem(file, shared_from_this());
    }
    m_isStartingCalculations = false;
}
