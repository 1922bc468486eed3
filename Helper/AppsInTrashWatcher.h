#pragma once

#include "Helper/DirectoryWatcher.h"

#include <QString>

#include <memory>

namespace Platform {
class Bundle;
} // namespace Platform

namespace Helper {

class AppsInTrashWatcherListener {
public:
    virtual ~AppsInTrashWatcherListener() = default;
    virtual void onAppMovedToTrash(const std::shared_ptr<Platform::Bundle>& bundle) = 0;
};

// Watches the user's Trash and reports the real, stand-alone application
// bundles that arrive there, with an identifier, and neither the main
// program nor the helper. Main thread only.
class AppsInTrashWatcher : public DirectoryWatcherDelegate, public std::enable_shared_from_this<AppsInTrashWatcher> {
    struct PassKey { };

public:
    static std::shared_ptr<AppsInTrashWatcher> initWithListener(
        const std::weak_ptr<AppsInTrashWatcherListener>& listener);
    explicit AppsInTrashWatcher(PassKey) { }

    void startWatching();
    // The bundle of an application that may be offered; none otherwise.
    static std::shared_ptr<Platform::Bundle> isReallyAppBundlePath(const QString& path);

    void onAddedAppWithPath(const QString& path) override;

    const std::shared_ptr<DirectoryWatcher>& trashWatcher() const { return m_pTrashWatcher; }

private:
    std::shared_ptr<DirectoryWatcher> m_pTrashWatcher;
    std::weak_ptr<AppsInTrashWatcherListener> m_pListener;
};

} // namespace Helper
