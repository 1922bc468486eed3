#pragma once

#include <QString>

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

    // Cuts consecutive items into groups one item at a time, from the first
    // item of a short run on: what from() does without its limits.
    class Cutter {
    public:
        enum class Step {
            NewGroup, // the item begins a group
            SameGroup, // it joins the last group
            End, // it may not join: the groups end before it
        };

        Cutter();
        ~Cutter();
        Cutter(const Cutter&) = delete;
        Cutter& operator=(const Cutter&) = delete;

        // Once an item was refused, every later one is.
        Step add(const std::shared_ptr<UnifiedRemoveItem>& item);
        // The real folder of the last group.
        const QString& groupFolder() const { return m_groupFolder; }

    private:
        class Builder;
        std::unique_ptr<Builder> m_builder;
        QString m_groupFolder;
        QString m_groupParent;
        bool m_ended = false;
        int m_groups = 0;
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
