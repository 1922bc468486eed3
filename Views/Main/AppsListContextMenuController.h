#pragma once

#include <QObject>

#include <memory>

class AppsListEntry;
class AppsListOutlineView;
class QAction;
class QMenu;

class AppsListContextMenuControllerDelegate {
public:
    virtual ~AppsListContextMenuControllerDelegate() = default;
    virtual AppsListOutlineView* getOutlineViewForContextMenu() = 0;
    // The clicked row holds an application item, which becomes the selected
    // item.
    virtual bool canUseContextMenuForSelectedItem() = 0;
    virtual std::shared_ptr<AppsListEntry> getItemForContextMenu() = 0;
    virtual void moveItemForContextMenuToSkipList() = 0;
};

// The menu of a secondary click on a row of the applications list: rebuilt
// for the clicked item every time before it opens, empty (so it does not
// open) off the item rows; its commands read the item again when they run.
class AppsListContextMenuController : public QObject {
    Q_OBJECT
public:
    explicit AppsListContextMenuController(AppsListContextMenuControllerDelegate* delegate);
    ~AppsListContextMenuController() override;

    QMenu* contextMenu() const { return m_contextMenu; }
    void menuNeedsUpdate(QMenu& menu);
    void menuWillOpen();
    // Whether a command is enabled: "Select Service Files for Removal" only
    // for an item with service files.
    void validateMenuItems();

    void deselectClickedRow();
    void selectClickedRow();
    void selectServiceFilesForRemoval();
    void launchSelectedApp();
    void revealInFinderButtonPressed();
    void getInfoButtonPressed();
    void lookUpApp();
    void moveToSkipListClickedRow();

private:
    QAction* addItem(const QString& title, void (AppsListContextMenuController::*command)());
    void addLeftoverSelectionItem(const std::shared_ptr<AppsListEntry>& item);
    void addApplicationItems(const std::shared_ptr<AppsListEntry>& item);

    AppsListContextMenuControllerDelegate* m_delegate;
    QMenu* m_contextMenu;
    QAction* m_selectServiceFilesItem = nullptr;
};
