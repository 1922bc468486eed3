#pragma once

#include <memory>

// Holds an object without keeping it alive. getPointer() answers none once
// the object is gone.
template <typename T = void> class WeakContainer {
public:
    static std::shared_ptr<WeakContainer> withPointer(const std::shared_ptr<T>& object)
    {
        return std::make_shared<WeakContainer>(object);
    }

    explicit WeakContainer(const std::shared_ptr<T>& object)
        : m_object(object)
    {
    }

    std::shared_ptr<T> getPointer() const { return m_object.lock(); }

    // True while the held object lives and is that very object.
    bool holds(const T* object) const
    {
        const std::shared_ptr<T> held = m_object.lock();
        return held && held.get() == object;
    }

private:
    std::weak_ptr<T> m_object;
};
