/*
 * Keeps a list of registrations and calls the blocks that match a posted name, in the order they
 * were registered. post() copies the matching registrations under the mutex and runs their blocks
 * after releasing it. The copies share the block and the active flag with the list, which is how
 * removeObserver() reaches a delivery already under way.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

namespace Platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

// The block must not capture the observer's shared_ptr: the registration owns the block, so the
// observer would then never expire.
void NotificationCenter::addObserver(const std::shared_ptr<void>& observer, const QString& name, Block block)
{
    if (!observer || !block)
        return;
    Registration registration;
    registration.key = observer.get();
    registration.weakObserver = observer;
    registration.name = name;
    registration.block = std::make_shared<Block>(std::move(block));
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(registration));
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Block block)
{
    if (!observer || !block)
        return;
    Registration registration;
    // Removal compares this address, that of the QObject part. In a class with several bases
    // another base's pointer can differ and would match nothing.
    registration.key = observer;
    registration.qobjectObserver = observer;
    registration.isQObject = true;
    registration.name = name;
    registration.block = std::make_shared<Block>(std::move(block));
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(registration));
}

void NotificationCenter::removeObserver(const void* observer, const QString& name)
{
    std::lock_guard lock(m_mutex);
    m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                              [&](const Registration& r) {
                                  // Removing by a name leaves the observer's registration for the
                                  // empty name in place; only a removal with an empty name takes
                                  // that one out.
                                  const bool matches = r.key == observer && (name.isEmpty() || r.name == name);
                                  // A post that has already copied this registration checks the
                                  // flag before its call. A block that is already running is not
                                  // waited for.
                                  if (matches)
                                      *r.active = false;
                                  return matches;
                              }),
        m_registrations.end());
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    // Observers are called outside the lock, so that they may add or remove
    // observers and post in turn.
    // Targets keep only weak references: an observer that goes away while
    // earlier observers run (a view closed by one of them) is not called.
    struct Target {
        std::weak_ptr<void> weak;
        QPointer<QObject> qobject;
        bool isQObject;
        std::shared_ptr<Block> block;
        std::shared_ptr<std::atomic<bool>> active;
    };
    std::vector<Target> targets;
    {
        std::lock_guard lock(m_mutex);
        // Drops registrations of dead observers so that they do not pile up; remove_if keeps the
        // order of the rest.
        m_registrations.erase(std::remove_if(m_registrations.begin(), m_registrations.end(),
                                  [](const Registration& r) { return !r.isAlive(); }),
            m_registrations.end());
        // An observer registered twice for a name is called twice. One added by a block during
        // this pass is not among the targets and first hears the next post.
        for (const Registration& r : m_registrations) {
            if (!r.name.isEmpty() && r.name != name)
                continue;
            targets.push_back({ r.weakObserver, r.qobjectObserver, r.isQObject, r.block, r.active });
        }
    }
    const Notification notification { name, userInfo };
    for (const Target& target : targets) {
        if (!*target.active)
            continue;
        if (target.isQObject) {
            if (target.qobject.isNull())
                continue;
            (*target.block)(notification);
            continue;
        }
        // Held for the call, so that the observer cannot die inside its block.
        const std::shared_ptr<void> strong = target.weak.lock();
        if (!strong)
            continue;
        (*target.block)(notification);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    // The name is compared exactly, so registrations for the empty name are not counted under "A",
    // although a post of "A" reaches them.
    return int(std::count_if(m_registrations.begin(), m_registrations.end(),
        [&](const Registration& r) { return r.isAlive() && r.name == name; }));
}

} // namespace Platform
