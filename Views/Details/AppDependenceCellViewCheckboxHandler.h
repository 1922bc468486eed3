#pragma once

class QWidget;

// Whom a related file's check box tells of a click; the sender is the check
// box, whose row names the file.
class AppDependenceCellViewCheckboxHandler {
public:
    virtual ~AppDependenceCellViewCheckboxHandler() = default;
    virtual void checkboxPressedForDepItem(QWidget* sender) = 0;
};
