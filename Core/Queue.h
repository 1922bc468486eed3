#pragma once

#include <deque>
#include <optional>
#include <utility>

// A first-in first-out queue of values; used by one thread at a time.
template <typename T> class Queue {
public:
    void enqueue(T value) { m_storage.push_back(std::move(value)); }

    // The oldest value, removed from the queue; none when it is empty.
    std::optional<T> dequeue()
    {
        if (m_storage.empty())
            return std::nullopt;
        std::optional<T> value(std::move(m_storage.front()));
        m_storage.pop_front();
        return value;
    }

private:
    std::deque<T> m_storage;
};
