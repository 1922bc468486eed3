#pragma once

#include <memory>
#include <vector>

class RemoveDisplayItem;
class RemoverDisplayInfo;
class RemoverDisplayRemovePossibilityCheckListener;

// Polls the top-level rows of a removal job on the main queue until every
// one can be removed (in practice: until every size shown is known). A row
// that can be removed has its size taken at that pass and is not asked
// again. The listener hears of every pass that still found a pending row,
// and once of the completion. The first pass runs at the next turn of the
// main queue, then one pass per interval.
//
// Holds neither the job nor the listener; the scheduled pass does not hold
// the checker, so polling ends when the job lets it go.
class RemoveDisplayInfoRemovePossibilityChecker
    : public std::enable_shared_from_this<RemoveDisplayInfoRemovePossibilityChecker> {
    struct PassKey { };

public:
    using Items = std::vector<std::shared_ptr<RemoveDisplayItem>>;

    static constexpr double kDefaultCheckInterval = 1.0;

    // Keeps its own copy of the rows: rows added to the job later are never
    // asked.
    static std::shared_ptr<RemoveDisplayInfoRemovePossibilityChecker> initWithInfo(
        const std::shared_ptr<RemoverDisplayInfo>& info, const Items& items,
        const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener);
    RemoveDisplayInfoRemovePossibilityChecker(PassKey, const std::shared_ptr<RemoverDisplayInfo>& info, Items items,
        const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener);

    // The answer of the last pass; false before the first.
    bool isPossibleToRemove() const { return m_isPossibleToRemove; }
    void setIsPossibleToRemove(bool possible) { m_isPossibleToRemove = possible; }

    // The time between passes, for every checker made afterwards; tests
    // shorten it.
    static void setCheckInterval(double seconds);
    static double checkInterval();

private:
    void scheduleCheck(double delay);
    void checkItems();

    const std::weak_ptr<RemoverDisplayInfo> m_info;
    const std::weak_ptr<RemoverDisplayRemovePossibilityCheckListener> m_listener;
    Items m_items;
    bool m_isPossibleToRemove = false;
    const double m_interval;
};
