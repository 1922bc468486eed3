#pragma once

#include <QString>

#include <memory>
#include <vector>

class RemoveDisplayItem;

// How a grouping hands rows to the outline of the review screen; the
// outline's data controller implements it.
class RemoveDisplayItemsContainer {
public:
    using Items = std::vector<std::shared_ptr<RemoveDisplayItem>>;

    virtual ~RemoveDisplayItemsContainer() = default;
    // A header row, then the rows; nothing for a missing name or no rows.
    virtual void addFileGroupWithName(const QString& name, const Items& items) = 0;
    // The rows without a header.
    virtual void addFileGroupItems(const Items& items) = 0;
};
