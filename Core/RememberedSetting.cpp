/*
 * Keeps a process-wide, mutex-guarded set of the living settings, which constructors and
 * destructors maintain and forgetAllForTesting walks.
 */
#include "Core/RememberedSetting.h"

#include <mutex>
#include <set>

namespace {

struct Registry {
    std::mutex mutex;
    std::set<RememberedSetting*> settings;
};

// Never destroyed: settings kept in function statics end after it would.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

} // namespace

RememberedSetting::RememberedSetting()
{
    std::lock_guard lock(registry().mutex);
    registry().settings.insert(this);
}

RememberedSetting::~RememberedSetting()
{
    std::lock_guard lock(registry().mutex);
    registry().settings.erase(this);
}

void RememberedSetting::forgetAllForTesting()
{
    // The lock is held through every forgetStoredValue call and is not recursive, so an override
    // must not create or destroy a setting.
    std::lock_guard lock(registry().mutex);
    for (RememberedSetting* setting : registry().settings)
        setting->forgetStoredValue();
}
