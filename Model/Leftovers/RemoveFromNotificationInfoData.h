#pragma once

#include "Model/Leftovers/RemoveFromNotificationItemsCollector.h"
#include "Model/Removal/PurposeViewDataBuilder.h"
#include "Model/Removal/SelectedFilesGroups.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The model of a removal requested from the helper's panel, as its review
// screen shows it: the rows grouped by the kind of related file (always
// under headers, the unknown kind first), and a title that says whether
// everything was gone before the review opened, whether the removal has
// succeeded, or how many items it covers. Held by a shared pointer; main thread only.
class RemoveFromNotificationInfoData : public SelectedFilesGroups,
                                       public PurposeViewDataBuilder,
                                       public std::enable_shared_from_this<RemoveFromNotificationInfoData> {
public:
    RemoveFromNotificationItemsCollector& itemsCollector() { return m_itemsCollector; }
    const RemoveFromNotificationItemsCollector& itemsCollector() const { return m_itemsCollector; }

    // Marks the rows whose files are gone already, then decides once
    // whether nothing is left to remove and tells the completion; at once
    // when nothing was found gone.
    void validateIsAlreadyFullyRemovedInfo(
        const std::shared_ptr<RemoverDisplayInfo>& info, const std::function<void(bool fullyRemoved)>& completion);
    bool isFullyRemovedAtStart() const { return m_isFullyRemovedAtStart; }
    bool isSuccessfullyRemoved() const { return m_isSuccessfullyRemoved; }
    void setIsSuccessfullyRemoved(bool removed) { m_isSuccessfullyRemoved = removed; }

    void addItemsFrom(const std::shared_ptr<RemoverDisplayInfo>& info) override;
    void addTo(RemoveDisplayItemsContainer& container) const override;
    std::shared_ptr<PurposeViewData> buildPurposeViewData() const override;

    std::optional<uint64_t> selectedSize() const { return m_selectedSize; }
    bool isSizeCalculated() const { return m_isSizeCalculated; }
    int64_t countOfItems() const { return m_countOfItems; }

private:
    RemoveFromNotificationItemsCollector m_itemsCollector;
    std::optional<uint64_t> m_selectedSize;
    bool m_isSizeCalculated = false;
    int64_t m_countOfItems = 0;
    bool m_isFullyRemovedAtStart = false;
    bool m_isSuccessfullyRemoved = false;
    std::map<QString, std::vector<std::shared_ptr<RemoveDisplayItem>>> m_itemsToDisplay;
};
