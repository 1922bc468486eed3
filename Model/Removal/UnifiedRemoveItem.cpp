/*
 * Reports a failure for an item without a remover of its own, and keeps for each thread a nesting
 * depth and a queue of callbacks that run when the outermost scope there ends.
 */
#include "Model/Removal/UnifiedRemoveItem.h"

#include "Model/Removal/UnifiedRemoveItemListener.h"

#include <utility>

void UnifiedRemoveItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    if (!listener)
        return;
    // NSFeatureUnsupportedError: the item has no remover of its own.
    const Platform::Error error(Platform::Error::CocoaDomain, 3328,
        { { Platform::Error::LocalizedDescriptionKey, QStringLiteral("The item cannot be removed.") } });
    // Through the weak pointer, an item no shared pointer owns is reported as null, where
    // shared_from_this() would throw.
    listener->onUnifiedItem(weak_from_this().lock(), false, error);
}

namespace {

struct OpenOutcomes {
    int depth = 0;
    std::vector<std::function<void()>> handOns;
};

thread_local OpenOutcomes openOutcomes;

} // namespace

UnifiedRemoveItem::OutcomesTogether::OutcomesTogether()
{
    ++openOutcomes.depth;
}

UnifiedRemoveItem::OutcomesTogether::~OutcomesTogether()
{
    // With two nested scopes, the inner end takes the depth from 2 to 1 and runs nothing; the
    // outer one reaches 0 and empties the queue.
    if (--openOutcomes.depth > 0)
        return;
    // A hand-on may tell outcomes of its own: those go at once.
    auto handOns = std::exchange(openOutcomes.handOns, {});
    for (auto& handOn : handOns)
        handOn();
}

bool UnifiedRemoveItem::OutcomesTogether::isOpen()
{
    return openOutcomes.depth > 0;
}

void UnifiedRemoveItem::OutcomesTogether::whenClosed(std::function<void()> handOn)
{
    if (openOutcomes.depth > 0)
        openOutcomes.handOns.push_back(std::move(handOn));
    else
        handOn();
}
