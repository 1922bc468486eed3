#pragma once

#include "Core/SizeCalculationTaskDelegate.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Platform {
class DispatchQueue;
} // namespace Platform

class SizeCalculationAppItem;
class SizeCalculationAppsList;
class SizeCalculationDependencyItem;
class SizeCalculationFile;
class SizeCalculationTask;

// The background size calculation of the related files of the listed
// applications and leftovers. It works through the lists one application at
// a time, keeps at most 4 files in calculation, serves first the files the
// user is looking at or about to remove, and takes the sizes the Spotlight
// search reported for application bundles instead of walking them. Each
// result is stored, on the main queue, in the file's FileItemData, whose
// listener tells the views.
//
// Every operation and every set belongs to the main thread; the walks run
// on the concurrent "Size Calculation Queue", which has no limit of its
// own: the limit is the count of files in calculation.
class SizeCalculation : public SizeCalculationTaskDelegate, public std::enable_shared_from_this<SizeCalculation> {
    struct PassKey { };

public:
    using CachedSizes = QHash<QString, uint64_t>;
    using FileSet = std::unordered_set<std::shared_ptr<SizeCalculationFile>>;

    static constexpr int32_t MaxItemsInCalculation = 4;

    static SizeCalculation& GetInstance();
    explicit SizeCalculation(PassKey);

    void calculateSizeOfAppsInList(const std::shared_ptr<SizeCalculationAppsList>& list);
    void startCalculate();
    void cancelAllCalculations();
    void clearPriorityItems();
    // Ignored until a list was added after the last cancellation of
    // everything; neither starts a calculation.
    void calculateWithHighPrioritySizeOfAppItem(const std::shared_ptr<SizeCalculationAppItem>& appItem);
    void calculateWithHighPrioritySizeOfAppDependencyItem(const std::shared_ptr<SizeCalculationDependencyItem>& item);

    // Sizes by path, reported by the Spotlight search; none forgets them.
    // Any thread.
    void setCachedSizes(const std::optional<CachedSizes>& sizes);
    bool getCachedSize(uint64_t& size, const QString& path) const;

    void onSizeCalculationTaskComplete(const std::shared_ptr<SizeCalculationTask>& task,
        const std::shared_ptr<SizeCalculationFile>& depFileItem, uint64_t size) override;

    const std::shared_ptr<Platform::DispatchQueue>& queue() const { return m_queue; }
    const FileSet& itemsInCalculation() const { return m_itemsInCalculation; }

private:
    void renewAllItems();
    void cancelPreviousTasks();
    std::shared_ptr<SizeCalculationFile> getNextItemDataForCalculate();
    void findMoreItemsForCalculate();
    // The files of the first application from the position on whose size
    // is not known, added to the items; answers whether any were added.
    bool addItemsOfNextApplication(SizeCalculationAppsList& list, size_t from);
    void calculateNextItem();
    void addPriorityItem(const std::shared_ptr<SizeCalculationDependencyItem>& item);

    const std::shared_ptr<Platform::DispatchQueue> m_queue;
    const int32_t m_maxInCalculation = MaxItemsInCalculation;
    std::unordered_set<std::shared_ptr<SizeCalculationTask>> m_tasks;
    FileSet m_itemsInCalculation;
    FileSet m_priorityItems;
    FileSet m_items;
    // A set by identity; kept in the order added, which is as good as any.
    std::vector<std::shared_ptr<SizeCalculationAppsList>> m_lists;
    // Per list, where the last search met the first application whose size
    // was not known: every one before it had its size then.
    std::unordered_map<const SizeCalculationAppsList*, size_t> m_searchStarts;
    mutable std::mutex m_cachedSizesLock;
    std::optional<CachedSizes> m_cachedSizes; // under m_cachedSizesLock
    bool m_isStartingCalculations = false;
};
