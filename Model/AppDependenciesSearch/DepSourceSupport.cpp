/*
 * Keeps one lazily created instance for the process, which carries the current separator. The
 * instance pointer and the separator each have their own lock, and both getters return shared
 * pointers, so a caller's object outlives a swap.
 */
#include "Model/AppDependenciesSearch/DepSourceSupport.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"

namespace {

std::mutex g_instanceLock;
std::shared_ptr<DepSourceSupport> g_instance;

} // namespace

std::shared_ptr<DepSourceSupport> DepSourceSupport::GetIntance()
{
    std::lock_guard lock(g_instanceLock);
    if (!g_instance)
        g_instance = std::make_shared<DepSourceSupport>();
    return g_instance;
}

void DepSourceSupport::RecreateInstance()
{
    std::lock_guard lock(g_instanceLock);
    // Drops just the global reference.
    g_instance.reset();
}

std::shared_ptr<DependenciesTreeSeparator> DepSourceSupport::separator() const
{
    std::lock_guard lock(m_lock);
    return m_separator;
}

void DepSourceSupport::setSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    std::lock_guard lock(m_lock);
    m_separator = separator;
}
