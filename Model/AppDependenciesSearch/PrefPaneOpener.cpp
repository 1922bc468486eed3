/*
 * Keeps one process-wide opener behind a mutex; callers get a strong reference, so replacing the
 * opener never destroys one still in use.
 */
#include "Model/AppDependenciesSearch/PrefPaneOpener.h"

#include <mutex>

namespace {

std::mutex g_openerLock;
std::shared_ptr<PrefPaneOpener> g_opener;

} // namespace

std::shared_ptr<PrefPaneOpener> PrefPaneOpener::shared()
{
    std::lock_guard lock(g_openerLock);
    return g_opener;
}

void PrefPaneOpener::setShared(std::shared_ptr<PrefPaneOpener> opener)
{
    std::lock_guard lock(g_openerLock);
    g_opener = std::move(opener);
}
