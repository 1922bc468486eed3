#pragma once

class QWidget;

// Whom a group header's check box tells of a click; the sender is the
// check box, whose row names the group.
class AppDependenceHeaderCellViewCheckboxHandler {
public:
    virtual ~AppDependenceHeaderCellViewCheckboxHandler() = default;
    virtual void checkboxPressedForFolderItem(QWidget* sender) = 0;
};
