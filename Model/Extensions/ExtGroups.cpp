#include "Model/Extensions/ExtGroups.h"

#include "Model/Extensions/GenericExtGroup.h"

std::shared_ptr<ExtGroups> ExtGroups::initWithGroups(Groups groups)
{
    return std::make_shared<ExtGroups>(std::move(groups));
}

std::shared_ptr<GenericExtGroup> ExtGroups::findGroupWithType(ExtGroupType type, bool includeHidden) const
{
    // No group is hidden until the extension views hide the core kinds.
    (void)includeHidden;
    for (const auto& group : m_groups) {
        if (group && group->type() == type)
            return group;
    }
    return nullptr;
}
