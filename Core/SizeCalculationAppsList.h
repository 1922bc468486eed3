#pragma once

#include <functional>
#include <memory>

class SizeCalculationAppItem;

// What the size calculation reads of a list of applications or leftovers.
class SizeCalculationAppsList {
public:
    // Answers true to stop the iteration.
    using Action = std::function<bool(const std::shared_ptr<SizeCalculationAppItem>& item)>;

    virtual ~SizeCalculationAppsList() = default;
    // Every item the list stores, group members included, in the list's own
    // order, until the action answers true.
    virtual void iterateAllItemsForSizeCalculation(const Action& action) = 0;
};
