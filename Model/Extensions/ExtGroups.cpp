#include "Model/Extensions/ExtGroups.h"

#include "Model/Extensions/GenericExtGroup.h"

#include <algorithm>

std::shared_ptr<ExtGroups> ExtGroups::initWithGroups(Groups groups)
{
    return std::make_shared<ExtGroups>(std::move(groups));
}

std::shared_ptr<GenericExtGroup> ExtGroups::findGroupWithType(ExtGroupType type, bool includeHidden) const
{
    for (const auto& group : m_groups) {
        if (group && group->type() == type && (includeHidden || !group->isHidden()))
            return group;
    }
    return nullptr;
}

const ExtGroups::Groups& ExtGroups::visibleGroups() const
{
    if (!m_visibleGroups) {
        Groups visible;
        std::copy_if(m_groups.begin(), m_groups.end(), std::back_inserter(visible),
            [](const std::shared_ptr<GenericExtGroup>& group) { return group && !group->isHidden(); });
        std::stable_sort(visible.begin(), visible.end(), [](const auto& left, const auto& right) {
            return GenericExtGroup::displayOrderOfGroupType(left->type())
                < GenericExtGroup::displayOrderOfGroupType(right->type());
        });
        m_visibleGroups = std::move(visible);
    }
    return *m_visibleGroups;
}

qsizetype ExtGroups::count() const
{
    return qsizetype(visibleGroups().size());
}

std::shared_ptr<GenericExtGroup> ExtGroups::groupAtIndex(qsizetype index) const
{
    const Groups& visible = visibleGroups();
    return index >= 0 && index < qsizetype(visible.size()) ? visible[size_t(index)] : nullptr;
}

std::optional<qsizetype> ExtGroups::indexOfGroup(const std::shared_ptr<GenericExtGroup>& group) const
{
    const Groups& visible = visibleGroups();
    const auto found = std::find(visible.begin(), visible.end(), group);
    if (!group || found == visible.end())
        return std::nullopt;
    return qsizetype(found - visible.begin());
}

qsizetype ExtGroups::countOfNewestItems() const
{
    qsizetype count = 0;
    for (const auto& group : visibleGroups())
        count += group->countOfNewestItems();
    return count;
}

void ExtGroups::setCoreGroupsHidden(bool hidden)
{
    if (m_coreGroupsHidden == hidden)
        return;
    m_coreGroupsHidden = hidden;
    m_visibleGroups.reset();
    for (const auto& group : m_groups) {
        if (group)
            group->setHidden(hidden && GenericExtGroup::isCoreGroupType(group->type()));
    }
    m_visibleGroups.reset();
}
