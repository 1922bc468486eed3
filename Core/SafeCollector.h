#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {
class DispatchQueue;
}

class SafeCollector;

class SafeCollectorListener {
public:
    virtual ~SafeCollectorListener() = default;
    // Told on the collector's queue.
    virtual void onSafeCollector(SafeCollector& collector, const std::vector<std::any>& items) = 0;
};

// Gathers objects from any thread on its own serial queue and hands them to
// its listener in batches: as soon as at least the batch size has gathered,
// or at once when forced. A listener that is gone loses its batches.
class SafeCollector : public std::enable_shared_from_this<SafeCollector> {
    struct PassKey { };

public:
    static std::shared_ptr<SafeCollector> create(
        const std::shared_ptr<SafeCollectorListener>& listener, int64_t updateCount);
    SafeCollector(PassKey, const std::shared_ptr<SafeCollectorListener>& listener, int64_t updateCount);

    void addObject(std::any object);
    void addObjects(std::vector<std::any> objects);
    // Hands over what has gathered, an empty list when nothing has.
    void pushObjectsForced();

private:
    void updateListenerForced(bool forced);

    std::weak_ptr<SafeCollectorListener> m_listener;
    std::shared_ptr<Platform::DispatchQueue> m_workQueue;
    // Touched on the work queue only.
    std::vector<std::any> m_items;
    const int64_t m_updateCount;
    int64_t m_itemsCount = 0;
};
