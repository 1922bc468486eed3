/*
 * Watches a folder from the main thread on behalf of an object that may live on another. The
 * constructor and destructor only queue work there, and the queued blocks share the State, which
 * therefore outlives the DirectoryWatcher.
 */
#include "Platform/Foundation/DirectoryWatcher.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <QFileSystemWatcher>

#include <atomic>

namespace Platform {

struct DirectoryWatcher::State {
    std::function<void()> onChange;
    std::atomic<bool> stopped { false };
    QFileSystemWatcher* watcher = nullptr; // main thread only
};

DirectoryWatcher::DirectoryWatcher(const QString& folder, std::function<void()> onChange)
    : m_state(std::make_shared<State>())
{
    m_state->onChange = std::move(onChange);
    auto state = m_state;
    dispatchAsyncMain([state, folder] {
        // Destroyed before its setup ran: no watcher is made.
        if (state->stopped)
            return;
        state->watcher = new QFileSystemWatcher(QStringList { folder });
        QObject::connect(state->watcher, &QFileSystemWatcher::directoryChanged, state->watcher, [state] {
            if (!state->stopped && state->onChange)
                state->onChange();
        });
        if (state->onChange)
            state->onChange();
    });
}

DirectoryWatcher::~DirectoryWatcher()
{
    m_state->stopped = true;
    auto state = m_state;
    dispatchAsyncMain([state] {
        // Deleted on the thread that made it; if setup returned early the pointer is null and this
        // does nothing.
        delete state->watcher;
        state->watcher = nullptr;
    });
}

} // namespace Platform
