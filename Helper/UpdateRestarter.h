#pragma once

#include <QString>

#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace Helper {

// Ends the helper when its own bundle disappears (removed, moved away, or
// replaced by an update that moves the old one away): the bundle's folder
// and the folder that holds it are watched, and at every change the helper
// ends once nothing is left at its path.
// Main thread only.
class UpdateRestarter {
public:
    static UpdateRestarter& GetInstance();

    const QString& bundlePath() const { return m_sBundlePath; }
    // What ends the program; the application's quit unless a test set
    // another.
    static void setTerminateForTesting(std::function<void()> terminate);

    UpdateRestarter(const UpdateRestarter&) = delete;
    UpdateRestarter& operator=(const UpdateRestarter&) = delete;

private:
    UpdateRestarter();
    void onBundleChanged();

    QString m_sBundlePath;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};

} // namespace Helper
