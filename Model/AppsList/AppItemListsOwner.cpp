/*
 * Holds the registered owner weakly behind a mutex; a caller gets a strong reference, or null once
 * the owner is gone, so the result must be tested and kept while in use.
 */
#include "Model/AppsList/AppItemListsOwner.h"

#include <mutex>

namespace {

struct Registration {
    std::mutex lock;
    std::weak_ptr<AppItemListsOwner> owner;
};

Registration& registration()
{
    static Registration instance;
    return instance;
}

} // namespace

std::shared_ptr<AppItemListsOwner> AppItemListsOwner::GetInstance()
{
    auto& reg = registration();
    const std::lock_guard guard(reg.lock);
    return reg.owner.lock();
}

void AppItemListsOwner::setInstance(const std::shared_ptr<AppItemListsOwner>& owner)
{
    auto& reg = registration();
    const std::lock_guard guard(reg.lock);
    reg.owner = owner;
}
