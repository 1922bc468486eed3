#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <memory>
#include <vector>

class GenericExtGroup;

// The extension groups in creation order.
class ExtGroups {
public:
    using Groups = std::vector<std::shared_ptr<GenericExtGroup>>;

    static std::shared_ptr<ExtGroups> initWithGroups(Groups groups);
    explicit ExtGroups(Groups groups) : m_groups(std::move(groups)) { }

    const Groups& allGroupsIncludeHidden() const { return m_groups; }
    // The first group of that kind; none when there is none.
    std::shared_ptr<GenericExtGroup> findGroupWithType(ExtGroupType type, bool includeHidden) const;

private:
    Groups m_groups;
};
