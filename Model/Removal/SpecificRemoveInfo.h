#pragma once

#include "Model/Removal/SpecificRemoveDependenciesInfo.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

class AppsGroupItem;
class AppsListEntry;
class SpecificRemoveInfoCustomSelection;
class SpecificRemoveInfoCustomSelectionDefinition;

// One removal request, what the review screen opens with: either the
// user's current selection, or explicit applications with the exact files
// to remove (custom selections) that ignore the selection; the group
// folders to remove afterwards when they are empty; whether the
// applications were dropped on the main window; whether the screen slides
// in. Built on the main thread in one go, then only read.
class SpecificRemoveInfo {
public:
    using Apps = std::vector<std::shared_ptr<AppsListEntry>>;
    using CustomSelections = std::vector<std::shared_ptr<SpecificRemoveInfoCustomSelection>>;
    using Definitions = std::vector<std::shared_ptr<SpecificRemoveInfoCustomSelectionDefinition>>;

    static std::shared_ptr<SpecificRemoveInfo> init();

    bool dragAndDrop() const { return m_dragAndDrop; }
    void setDragAndDrop(bool value) { m_dragAndDrop = value; }
    // The job is filled from the custom selections alone.
    bool ignoringSelection() const { return m_ignoringSelection; }
    void setIgnoringSelection(bool value) { m_ignoringSelection = value; }
    bool displayRemoveDialogAnimated() const { return m_displayRemoveDialogAnimated; }
    void setDisplayRemoveDialogAnimated(bool value) { m_displayRemoveDialogAnimated = value; }

    // The applications of the definitions added so far, in order.
    Apps appsSelected() const;
    QStringList removePaths() const;
    void setRemovePaths(QStringList paths);
    CustomSelections mutableCustomSelection() const;
    void setMutableCustomSelection(CustomSelections selections);
    CustomSelections customSelections() const { return mutableCustomSelection(); }
    void addCustomSelection(const std::shared_ptr<SpecificRemoveInfoCustomSelection>& selection);
    QStringList emptyFolderPathsForRemove() const { return removePaths(); }

    // The group's common folder, when the group may be removed whole.
    void addEmptyFolderPathForGroup(const std::shared_ptr<AppsGroupItem>& group);
    // One custom selection per top-level application that holds a file the
    // definitions take; a file taken for one application stands under
    // every other top-level application that holds it too.
    void addCustomSelectionsThatRepresentDefinitions(const Definitions& definitions);
    // A file in two custom selections counts twice.
    SpecificRemoveDependenciesInfo calculateDependencyInfo() const;

private:
    bool m_dragAndDrop = false;
    bool m_ignoringSelection = false;
    bool m_displayRemoveDialogAnimated = true;
    mutable std::mutex m_lock;
    Apps m_appsSelected;
    QStringList m_removePaths;
    CustomSelections m_customSelections;
};
