#pragma once

#include "Helper/AppsInTrashWatcher.h"
#include "Helper/NameExcluder.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Platform {
class Timer;
} // namespace Platform

namespace Helper {

class RichNotificationWC;

// The helper program's delegate: it starts the panel, the watch of its own
// bundle and the Trash watching, keeps the names the main program announced
// before moving its own removed files to the Trash, and passes every other
// application that arrives in the Trash on to the panel. Main thread only.
class AppDelegate : public AppsInTrashWatcherListener, public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr double ExcludersClearDelay = 5.0;

    AppDelegate();
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate() { }
    // The file messages opened with the helper, in order; other files are
    // left where they are.
    void processOpenFiles(const QStringList& paths);
    void processOpenFileWithPath(const QString& path);
    void startWatching();

    void onAppMovedToTrash(const std::shared_ptr<Platform::Bundle>& bundle) override;

    // Whether a name the main program announced stands for the bundle: its
    // path relative to the Trash begins with one.
    bool isExcluded(const QString& bundlePath) const;
    const std::vector<std::shared_ptr<NameExcluder>>& excluders() const { return m_excluders; }
    RichNotificationWC* richNotificationWC() const { return m_pRichNotificationWC.get(); }
    const std::shared_ptr<AppsInTrashWatcher>& trashWatcher() const { return m_pTrashWatcher; }

private:
    std::shared_ptr<AppsInTrashWatcher> m_pTrashWatcher;
    std::unique_ptr<RichNotificationWC> m_pRichNotificationWC;
    std::vector<std::shared_ptr<NameExcluder>> m_excluders;
    std::vector<std::shared_ptr<Platform::Timer>> m_clearings;
};

} // namespace Helper
