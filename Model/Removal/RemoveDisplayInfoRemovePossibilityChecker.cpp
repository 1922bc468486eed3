/*
 * Asks the pending rows at intervals whether they can be removed, and drops each one that can
 * after refreshing its size. A pass runs on the main queue: checkItems stores the answer, tells
 * the listener, and either ends or has scheduleCheck post the next pass. The interval is copied at
 * construction, so a later setCheckInterval does not touch a checker already made.
 */
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayRemovePossibilityCheckListener.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <atomic>

namespace {

std::atomic<double> s_checkInterval { RemoveDisplayInfoRemovePossibilityChecker::kDefaultCheckInterval };

} // namespace

std::shared_ptr<RemoveDisplayInfoRemovePossibilityChecker> RemoveDisplayInfoRemovePossibilityChecker::initWithInfo(
    const std::shared_ptr<RemoverDisplayInfo>& info, const Items& items,
    const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener)
{
    auto checker = std::make_shared<RemoveDisplayInfoRemovePossibilityChecker>(PassKey {}, info, items, listener);
    // Not possible in the constructor: scheduleCheck calls shared_from_this, which needs an owning
    // shared_ptr.
    checker->scheduleCheck(0);
    return checker;
}

RemoveDisplayInfoRemovePossibilityChecker::RemoveDisplayInfoRemovePossibilityChecker(PassKey,
    const std::shared_ptr<RemoverDisplayInfo>& info, Items items,
    const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener)
    : m_info(info)
    , m_listener(listener)
    , m_items(std::move(items))
    , m_interval(checkInterval())
{
}

void RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(double seconds)
{
    s_checkInterval.store(seconds);
}

double RemoveDisplayInfoRemovePossibilityChecker::checkInterval()
{
    return s_checkInterval.load();
}

void RemoveDisplayInfoRemovePossibilityChecker::scheduleCheck(double delay)
{
    const std::weak_ptr<RemoveDisplayInfoRemovePossibilityChecker> weak = shared_from_this();
    const auto pass = [weak] {
        // The locked pointer keeps the checker alive for the whole pass, even if the job drops it
        // meanwhile.
        if (const auto checker = weak.lock())
            checker->checkItems();
    };
    // Even with no delay the pass runs on a later turn of the main queue,
    // never inside the caller.
    if (delay <= 0)
        Platform::DispatchQueue::main()->async(pass);
    else
        Platform::DispatchQueue::main()->after(delay, pass);
}

void RemoveDisplayInfoRemovePossibilityChecker::checkItems()
{
    bool possible = true;
    // Backwards, so an erase moves only rows already asked. The test comes before the decrement,
    // so an empty list runs no turn and the unsigned index stops at 0.
    for (auto index = m_items.size(); index-- > 0;) {
        const auto& item = m_items[index];
        if (item->isCanRemove()) {
            // Taken exactly once: the row leaves the pending list now.
            item->updateCachedSize();
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            possible = false;
        }
    }
    // Stored before the listener is called, which may ask isPossibleToRemove or start the removal
    // right there.
    m_isPossibleToRemove = possible;
    const auto listener = m_listener.lock();
    if (possible) {
        if (listener)
            listener->onRemoverDisplayInfoRemovePossibilityCheckCompleted(m_info.lock());
        return;
    }
    if (listener)
        listener->onRemoverDisplayInfoRemovePossibilityInProgress(m_info.lock());
    scheduleCheck(m_interval);
}
