#pragma once

#include <QStringList>

// The drop-to-uninstall coordinator: applications dropped on the main
// window, chosen in the File menu or opened with the program become
// uninstall or reset requests for the review screen.
//
// Only its intake stands yet: the requests are kept, in order, until the
// review of dropped applications can take them.
class DragAndDropManager {
public:
    void uninstallPaths(const QStringList& paths);
    void resetPaths(const QStringList& paths);

    const QStringList& pendingUninstallPaths() const { return m_uninstallPaths; }
    const QStringList& pendingResetPaths() const { return m_resetPaths; }

private:
    QStringList m_uninstallPaths;
    QStringList m_resetPaths;
};
