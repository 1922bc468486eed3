#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace Platform {

// Tells when the entries of one folder change (an entry added, removed or
// renamed), through Qt's file-system watcher (inotify). It may be made on
// any thread; the watch is set up on the main thread, and the callback runs
// on the main queue after every change, and once when the watch has started
// (so that nothing that changed before it is missed). Destroying it stops
// the callbacks.
class DirectoryWatcher {
public:
    DirectoryWatcher(const QString& folder, std::function<void()> onChange);
    ~DirectoryWatcher();
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace Platform
