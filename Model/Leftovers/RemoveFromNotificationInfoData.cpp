/*
 * Turns a removal job into what its screen shows: rows by group name, a size, a count and a title.
 * addItemsFrom takes a snapshot of the job, which addTo and buildPurposeViewData later read
 * without asking the job again. The group of a row comes from the items collector, so the
 * collector must have filled the job before addItemsFrom runs.
 */
#include "Model/Leftovers/RemoveFromNotificationInfoData.h"

#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/Removal/CustomPurposeViewData.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayItemsContainer.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

#include <algorithm>

void RemoveFromNotificationInfoData::validateIsAlreadyFullyRemovedInfo(
    const std::shared_ptr<RemoverDisplayInfo>& info, const std::function<void(bool fullyRemoved)>& completion)
{
    // Without a job the answer is false, and the stored flag stays as it was.
    if (!info) {
        if (completion)
            completion(false);
        return;
    }
    // The check may finish on a later turn of the main loop, when the
    // review (and this model) can be gone.
    std::weak_ptr<RemoverDisplayInfo> weakInfo = info;
    std::weak_ptr<RemoveFromNotificationInfoData> weakSelf = weak_from_this();
    info->checkAlreadyRemovedItemsWithCompletion([weakSelf, weakInfo, completion] {
        const auto self = weakSelf.lock();
        const auto job = weakInfo.lock();
        // If either object is gone by now, the completion is not called.
        if (!self || !job)
            return;
        self->m_isFullyRemovedAtStart = job->isFullyRemoved();
        if (completion)
            completion(self->m_isFullyRemovedAtStart);
    });
}

void RemoveFromNotificationInfoData::addItemsFrom(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    const uint64_t size = info ? info->calculateTotalSize() : 0;
    // A total of 0 is kept as no size, so a stored size is above 0.
    m_selectedSize = size != 0 ? std::optional<uint64_t>(size) : std::nullopt;
    m_isSizeCalculated = info && info->isPossibleToRemove();
    m_countOfItems = info ? info->countOfItemsForRemove() : 0;
    // Each call replaces the rows of the one before, and a call without a job leaves none.
    m_itemsToDisplay.clear();
    if (!info)
        return;
    info->iterateItemsWithBlock([this](const std::shared_ptr<RemoveDisplayItem>& row) {
        // A row the collector has no item for stays under the unknown group's name.
        QString name = AppDependencyGroup::GetUnknownGroupName();
        if (const auto item = m_itemsCollector.fastRemoveItemForDisplayItem(row))
            name = AppDependencyGroup::GetGroupNameByType(item->getGroupType());
        m_itemsToDisplay[name].push_back(row);
    });
}

void RemoveFromNotificationInfoData::addTo(RemoveDisplayItemsContainer& container) const
{
    std::vector<QString> names;
    for (const auto& [name, rows] : m_itemsToDisplay)
        names.push_back(name);
    // The map yields the names in text order. Sorting them by group type sets the order shown, and
    // the stable sort keeps text order between names of equal type.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return AppDependencyGroup::GetGroupTypeByName(a) < AppDependencyGroup::GetGroupTypeByName(b);
    });
    for (const QString& name : names)
        container.addFileGroupWithName(AppDependencyGroup::localizedNameWithName(name), m_itemsToDisplay.at(name));
}

std::shared_ptr<PurposeViewData> RemoveFromNotificationInfoData::buildPurposeViewData() const
{
    auto data = std::make_shared<CustomPurposeViewData>();
    data->setSelectedSize(m_selectedSize);
    data->setIsSizeCalculated(m_isSizeCalculated);
    SelectedFilesLocalizable::RemoveFromNotificationDialogState state = SelectedFilesLocalizable::other;
    // Gone at the start wins: with both flags set, the title is the one for fullyRemovedAtStart.
    if (m_isFullyRemovedAtStart)
        state = SelectedFilesLocalizable::fullyRemovedAtStart;
    else if (m_isSuccessfullyRemoved)
        state = SelectedFilesLocalizable::successfullyRemoved;
    data->setPurposeText(SelectedFilesLocalizable::dialogTitleForRemoveFromNotificationState(m_countOfItems, state));
    return data;
}
