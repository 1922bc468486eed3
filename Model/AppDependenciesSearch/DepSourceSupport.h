#pragma once

#include <memory>
#include <mutex>

class DependenciesTreeSeparator;

// What the file search of one run shares: the separator it feeds. One
// instance per run; the separator's recreation recreates it too.
class DepSourceSupport {
public:
    // The shared instance, created on first use.
    static std::shared_ptr<DepSourceSupport> GetIntance();
    // The next GetIntance creates a fresh instance; holders of the old one
    // keep it.
    static void RecreateInstance();

    std::shared_ptr<DependenciesTreeSeparator> separator() const;
    void setSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator);

private:
    mutable std::mutex m_lock;
    std::shared_ptr<DependenciesTreeSeparator> m_separator;
};
