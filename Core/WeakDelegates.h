#pragma once

#include <functional>
#include <memory>
#include <vector>

// A typed list of weakly held delegates. Unlike Listeners it keeps a
// delegate added twice twice, and tells it twice.
template <typename Delegate> class WeakDelegates {
public:
    void addDelegate(const std::shared_ptr<Delegate>& delegate) { m_weakDelegates.push_back(Holder { delegate }); }

    // Removes every holder of that very delegate.
    void removeDelegate(const std::shared_ptr<Delegate>& delegate)
    {
        for (auto it = m_weakDelegates.end(); it != m_weakDelegates.begin();) {
            --it;
            const std::shared_ptr<Delegate> held = it->value.lock();
            if (held && held == delegate)
                it = m_weakDelegates.erase(it);
        }
    }

    // Tells each live delegate, the last added first; holders of gone
    // delegates are dropped. Delegates added by the block wait for the next
    // pass.
    void invokeDelegates(const std::function<void(Delegate&)>& block)
    {
        std::vector<std::shared_ptr<Delegate>> live;
        for (auto it = m_weakDelegates.end(); it != m_weakDelegates.begin();) {
            --it;
            if (std::shared_ptr<Delegate> delegate = it->value.lock())
                live.push_back(std::move(delegate));
            else
                it = m_weakDelegates.erase(it);
        }
        for (const auto& delegate : live)
            block(*delegate);
    }

private:
    struct Holder {
        std::weak_ptr<Delegate> value;
    };
    std::vector<Holder> m_weakDelegates;
};
