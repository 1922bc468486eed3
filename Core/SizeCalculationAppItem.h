#pragma once

#include <memory>
#include <vector>

class SizeCalculationDependencyItem;

// What the size calculation reads of an application or leftover item.
class SizeCalculationAppItem {
public:
    // One group of related files, in the group's index order.
    using Group = std::vector<std::shared_ptr<SizeCalculationDependencyItem>>;

    virtual ~SizeCalculationAppItem() = default;
    // The answer of the item's dependencies container: every related file
    // has its size, and no scan runs.
    virtual bool isSizeCalculated() = 0;
    // Every group of the item's related-file list, in the order of its group
    // names.
    virtual std::vector<Group> getSizeCalculationGroups() = 0;
};
