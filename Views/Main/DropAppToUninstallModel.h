#pragma once

#include <QStringList>

class DragAndDropManager;

// Decides whether a drag over the main window may be dropped to uninstall:
// every item must be an application bundle, or an alias of an accessible
// application outside the Trash; one item that is neither refuses the
// whole drag. Keeps the accepted paths until the drop. Main thread only.
class DropAppToUninstallModel {
public:
    // None: the application's shared coordinator.
    explicit DropAppToUninstallModel(DragAndDropManager* coordinator = nullptr)
        : m_coordinator(coordinator)
    {
    }

    // Answers whether the drag is accepted.
    bool setPaths(const QStringList& paths);
    const QStringList& paths() const { return m_paths; }
    // Hands the accepted paths to the coordinator and forgets them.
    void uninstallCollectedPaths();

private:
    // The application the path stands for, resolved through an alias; null
    // when it stands for none that may be dropped.
    static QString applicationPathFor(const QString& path);
    DragAndDropManager* coordinator() const;

    DragAndDropManager* m_coordinator = nullptr;
    QStringList m_paths;
};
