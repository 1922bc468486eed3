#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class AppsContainer;
class QObject;

// The one gate of every selection that may take files other applications
// share: checking an application, its select-all button, checking a shared
// file or a group, the one-click removal of an application. It decides at
// once when no shared file is involved and otherwise asks in a sheet on the
// main window whether the common files are to be included, kept, or the
// action cancelled. It never selects anything itself: it answers through
// the caller's blocks, each request at most once, on the main thread; an
// answer that needs the sheet comes on a later turn of the main queue.
// Without a main window nothing is asked and no block is called.
class ConcurrentSelectionAlertManager {
public:
    using Item = std::shared_ptr<AppsContainer>;
    using Block = std::function<void()>;
    using SelectionBlock = std::function<void(bool select)>;
    // The window the sheets hang from, asked each time; none for no window.
    using WindowProvider = std::function<QObject*()>;

    explicit ConcurrentSelectionAlertManager(WindowProvider mainWindow);

    // A click on the check box of an application item.
    void processCheckboxSelectionForAppsContainer(
        const Item& item, SelectionBlock onSelection, Block onKeepServiceFiles, Block onFailure) const;
    // The removal of one application from its row: with or without the
    // files it shares.
    void askTypeOfUninstallForAppsContainer(
        const Item& item, Block onFullUninstall, Block onKeepCommonFiles, Block onCancel) const;
    // A click on the check box of one file or one group; `withAlert` tells
    // whether something shared would be selected, `currentSelection` is the
    // remove state (0 none, -1 part, 1 all).
    void processPartialSelectionWithAlert(
        bool withAlert, int64_t currentSelection, SelectionBlock onSuccess, Block onFailure) const;
    // Whether the next click on the item deselects: everything possible is
    // selected, or everything but unselected shared files.
    bool nextActionIsDeselectForContainer(const Item& item) const;

private:
    void showFullSelectionAlert(bool aboutGroup, Block onKeep, Block onCancel, Block onSelectAll) const;

    WindowProvider m_mainWindow;
};
