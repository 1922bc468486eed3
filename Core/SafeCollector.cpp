/*
 * Collects objects from callers and hands them to a listener in batches. Every change to the items
 * and their count runs on one serial work queue, which takes the place of a lock, and the listener
 * is called on that queue too.
 */
#include "Core/SafeCollector.h"

#include "Platform/Dispatch/DispatchQueue.h"

std::shared_ptr<SafeCollector> SafeCollector::create(
    const std::shared_ptr<SafeCollectorListener>& listener, int64_t updateCount)
{
    return std::make_shared<SafeCollector>(PassKey {}, listener, updateCount);
}

SafeCollector::SafeCollector(PassKey, const std::shared_ptr<SafeCollectorListener>& listener, int64_t updateCount)
    : m_listener(listener)
    , m_workQueue(Platform::DispatchQueue::createSerial(QStringLiteral("SafeCollector work queue")))
    , m_updateCount(updateCount)
{
}

void SafeCollector::addObject(std::any object)
{
    // The closure holds a shared pointer to the collector, so queued work still finds it alive
    // after the caller lets go.
    m_workQueue->async([self = shared_from_this(), object = std::move(object)]() mutable {
        self->m_items.push_back(std::move(object));
        self->m_itemsCount += 1;
        self->updateListenerForced(false);
    });
}

void SafeCollector::addObjects(std::vector<std::any> objects)
{
    m_workQueue->async([self = shared_from_this(), objects = std::move(objects)]() mutable {
        self->m_itemsCount += int64_t(objects.size());
        for (auto& object : objects)
            self->m_items.push_back(std::move(object));
        self->updateListenerForced(false);
    });
}

void SafeCollector::pushObjectsForced()
{
    m_workQueue->async([self = shared_from_this()] { self->updateListenerForced(true); });
}

void SafeCollector::updateListenerForced(bool forced)
{
    // The count is a threshold, not a batch size: with 3, adding two objects and then two more
    // delivers one batch of 4. A forced push skips this test and can deliver an empty batch.
    if (!forced && m_itemsCount < m_updateCount)
        return;
    std::vector<std::any> batch;
    // Emptied before the listener is looked up, so a batch is dropped if the listener is gone.
    batch.swap(m_items);
    m_itemsCount = 0;
    if (const auto listener = m_listener.lock())
        listener->onSafeCollector(*this, batch);
}
