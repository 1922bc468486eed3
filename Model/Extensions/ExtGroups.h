#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class GenericExtGroup;

// The extension groups: all of them in creation order, and the visible
// ones (all but the core groups while those are hidden) in display order.
// Main thread.
class ExtGroups {
public:
    using Groups = std::vector<std::shared_ptr<GenericExtGroup>>;

    static std::shared_ptr<ExtGroups> initWithGroups(Groups groups);
    explicit ExtGroups(Groups groups)
        : m_groups(std::move(groups))
    {
    }

    const Groups& allGroupsIncludeHidden() const { return m_groups; }
    // The first group of that kind; none when there is none, or when it is
    // hidden and hidden groups are not asked for.
    std::shared_ptr<GenericExtGroup> findGroupWithType(ExtGroupType type, bool includeHidden) const;

    // The visible groups; until the core groups were first hidden or
    // shown, every group in display order.
    qsizetype count() const;
    std::shared_ptr<GenericExtGroup> groupAtIndex(qsizetype index) const;
    // The index among the visible groups; none for a missing or hidden one.
    std::optional<qsizetype> indexOfGroup(const std::shared_ptr<GenericExtGroup>& group) const;

    // The new items of the visible groups. There is no tracking of seen
    // extensions yet that would let the user clear the count, so it is
    // always the actual one.
    qsizetype countOfNewestItems() const;

    // When the flag changes, or the visible groups were never chosen,
    // every group takes its hidden state (a core group is hidden exactly
    // while core groups are) and the visible groups are chosen again.
    void setCoreGroupsHidden(bool hidden);
    std::optional<bool> coreGroupsHidden() const { return m_coreGroupsHidden; }

private:
    const Groups& visibleGroups() const;

    Groups m_groups;
    mutable std::optional<Groups> m_visibleGroups;
    std::optional<bool> m_coreGroupsHidden;
};
