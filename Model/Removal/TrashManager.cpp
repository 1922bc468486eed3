/*
 * Answers how much the user has selected for removal, and turns that selection into a removal
 * request and the rows shown for it. The counting queries share cached totals guarded by one
 * changed flag: each goes through updateInfo, which clears the totals and recounts files,
 * extensions, applications and leftovers only when the flag is set. Building a request and filling
 * the display info use none of these totals, so they neither need nor cause a recount.
 */
#include "Model/Removal/TrashManager.h"

#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/TrashCollector.h"

namespace {

// The callers read 1 as selected whole and -1 as selected in part. An entry that is null or has no
// dependencies container gives 0, so it counts nowhere.
int64_t removeStateOf(const std::shared_ptr<AppsListEntry>& entry)
{
    const auto container = entry ? entry->dependenciesContainer() : nullptr;
    return container ? container->getRemoveState() : 0;
}

} // namespace

std::shared_ptr<TrashManager> TrashManager::sharedInstance()
{
    static const std::shared_ptr<TrashManager> instance = [] {
        auto manager = std::make_shared<TrashManager>();
        manager->clearInfo();
        return manager;
    }();
    return instance;
}

void TrashManager::markAsChanged()
{
    m_changed.store(true);
}

void TrashManager::clearInfo()
{
    m_changed.store(false);
    m_totalSize = 0;
    m_isAllSizeKnown = true;
    m_countOfSelectedApps = 0;
    m_countOfPartlySelectedApps = 0;
    m_countOfSelectedItems = 0;
}

void TrashManager::updateInfo()
{
    if (!m_changed.load())
        return;
    // Clearing comes first for two reasons: the recount adds onto the fields, so old totals would
    // be counted again, and a mark set while the recount runs survives it and causes another at
    // the next query.
    clearInfo();
    recomputeSelectionSummary();
}

int64_t TrashManager::totalSize()
{
    updateInfo();
    return m_totalSize;
}

bool TrashManager::isAllSizeKnown()
{
    updateInfo();
    return m_isAllSizeKnown;
}

int64_t TrashManager::countOfSelectedApps()
{
    updateInfo();
    return m_countOfSelectedApps;
}

int64_t TrashManager::countOfPartlySelectedApps()
{
    updateInfo();
    return m_countOfPartlySelectedApps;
}

int64_t TrashManager::countOfSelectedItems()
{
    updateInfo();
    return m_countOfSelectedItems;
}

void TrashManager::recomputeSelectionSummary()
{
    std::vector<std::shared_ptr<AppDependencyItem>> files;
    TrashCollector::addSelectedDependencyItemsTo(files);
    const auto extensions = ExtManager::sharedManager()->buildRemoveList();
    m_countOfSelectedItems = static_cast<int64_t>(files.size() + extensions.size());
    for (const auto& file : files) {
        // Two files of 10 and 20 bytes plus one still being sized, without extensions, give a
        // total of 30, three items and a size not fully known.
        if (file->isSizeCalculating())
            m_isAllSizeKnown = false;
        else
            m_totalSize += static_cast<int64_t>(file->getSize());
    }
    for (const auto& extension : extensions) {
        if (extension->totalSizeCalculated())
            m_totalSize += static_cast<int64_t>(extension->totalSize());
        else
            m_isAllSizeKnown = false;
    }
    const auto manager = AppsListManager::GetInstance();
    for (const auto& entry : manager->getList()->getAppsWithSort(SortType::Unsorted)) {
        const int64_t state = removeStateOf(entry);
        if (state == -1)
            ++m_countOfPartlySelectedApps;
        else if (state == 1)
            ++m_countOfSelectedApps;
    }
    // A leftover never counts as an application selected whole.
    for (const auto& entry : manager->getLeftovers()->getAppsWithSort(SortType::Unsorted)) {
        if (removeStateOf(entry) != 0)
            ++m_countOfPartlySelectedApps;
    }
    // Extensions are in neither list walked above, so they only lift a zero: three extensions
    // alone give 1, while beside two partly selected applications the count stays 2.
    if (!extensions.empty() && m_countOfPartlySelectedApps == 0)
        m_countOfPartlySelectedApps = 1;
}

std::shared_ptr<SpecificRemoveInfo> TrashManager::buildCurrentSelectionSpecificRemoveInfo() const
{
    auto request = SpecificRemoveInfo::init();
    request->setIgnoringSelection(false);
    for (const auto& entry : AppsListManager::GetInstance()->getList()->getAppsWithSort(SortType::Unsorted)) {
        // An entry that is not a group fails the cast and adds no folder; leftovers are not walked
        // at all.
        const auto group = std::dynamic_pointer_cast<AppsGroupItem>(entry);
        const auto container = group ? group->dependenciesContainer() : nullptr;
        if (container && container->isAllPossibleSelected())
            request->addEmptyFolderPathForGroup(group);
    }
    return request;
}

void TrashManager::fillRemoverDisplayInfo(
    const std::shared_ptr<RemoverDisplayInfo>& info, const std::shared_ptr<SpecificRemoveInfo>& request) const
{
    if (!info)
        return;
    // What the review shows is sized before anything queued earlier.
    SizeCalculation& sizes = SizeCalculation::GetInstance();
    sizes.clearPriorityItems();
    TrashCollector::addRemoveDisplayItemsToInfo(info, request);
    // Rows of any other type are passed over and get no size from here.
    info->iterateItemsWithBlock([&sizes](const std::shared_ptr<RemoveDisplayItem>& item) {
        if (const auto app = std::dynamic_pointer_cast<RemoveDisplayAppItem>(item))
            app->calculateSizeWithSizeCalculation(sizes);
        else if (const auto file = std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(item))
            file->calculateSizeWithSizeCalculation(sizes);
    });
    sizes.startCalculate();
}
