#pragma once

#include "Core/WeakContainer.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// A list of weakly held listeners of one interface. A notification pass
// tells the most recently added listener first and drops the holders of
// listeners that have gone away; nothing else sweeps them.
//
// Used by one thread at a time. The list lives in shared state so that a
// pass handed to the main queue by notifyAsync() stays valid even when the
// owner of the list is gone by then.
template <typename Listener> class Listeners {
public:
    using Holder = std::shared_ptr<WeakContainer<Listener>>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;

    // Ignored for none and for a listener already held.
    void add(const std::shared_ptr<Listener>& listener)
    {
        if (!listener || hasListener(listener))
            return;
        m_state->holders.push_back(WeakContainer<Listener>::withPointer(listener));
    }

    bool hasListener(const std::shared_ptr<Listener>& listener) const
    {
        if (!listener)
            return false;
        const auto& holders = m_state->holders;
        return std::any_of(
            holders.begin(), holders.end(), [&](const Holder& holder) { return holder->holds(listener.get()); });
    }

    // Removes every holder of the listener; given none, removes the holders
    // whose listener is gone.
    void remove(const std::shared_ptr<Listener>& listener)
    {
        auto& holders = m_state->holders;
        std::erase_if(holders,
            [&](const Holder& holder) { return listener ? holder->holds(listener.get()) : !holder->getPointer(); });
    }

    void removeAll() { m_state->holders.clear(); }

    void notify(const std::function<void(Listener&)>& block) { notifyState(m_state, block); }

    // The same pass, later, on the main queue.
    void notifyAsync(std::function<void(Listener&)> block)
    {
        Platform::dispatchAsyncMain([state = m_state, block = std::move(block)] { notifyState(state, block); });
    }

    // Holders, including those of gone listeners not yet dropped by a pass.
    int count() const { return static_cast<int>(m_state->holders.size()); }

private:
    struct State {
        std::vector<Holder> holders;
    };

    static void notifyState(const std::shared_ptr<State>& state, const std::function<void(Listener&)>& block)
    {
        // Listeners added by the block are not told in this pass; holders
        // removed by the block are not told either.
        const std::vector<Holder> snapshot = state->holders;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            auto& holders = state->holders;
            const auto current = std::find(holders.begin(), holders.end(), *it);
            if (current == holders.end())
                continue;
            if (const std::shared_ptr<Listener> listener = (*it)->getPointer())
                block(*listener);
            else
                holders.erase(current);
        }
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
