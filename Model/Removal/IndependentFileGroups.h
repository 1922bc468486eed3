#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class UnifiedRemoveItem;

// Consecutive file items of a permanent removal cut into groups that may be
// deleted on several threads at once and still end exactly as they would
// one after another. A group is a run of items of one folder (one real
// folder and one folder as the paths spell it). Two groups are independent
// when neither has the other's folder and no item of one is or holds the
// other's folder, by real place or by path: what one group deletes then
// never changes what the other finds or refuses. Only items that the file
// remover removes at once (UnifiedRemoveItem::fileItemRemovedAtOnce), with
// the place they were examined at, take part; the groups end before any
// other item, and before an item that would make them depend on each
// other.
class IndependentFileGroups {
public:
    struct Group {
        std::size_t first = 0; // position in the list of items
        std::size_t count = 0;
    };

    // The groups from the item at start on, at most maxItems items in all:
    // none unless there are at least two groups and minItems items.
    static IndependentFileGroups from(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items, std::size_t start,
        std::size_t maxItems, std::size_t minItems);

    const std::vector<Group>& groups() const { return m_groups; }
    // The items of every group together.
    std::size_t itemCount() const { return m_itemCount; }
    bool isEmpty() const { return m_groups.empty(); }

private:
    std::vector<Group> m_groups;
    std::size_t m_itemCount = 0;
};
