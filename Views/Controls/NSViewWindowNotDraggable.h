#pragma once

#include <QWidget>

// A view on which pressing the mouse never moves the window (preference
// panes, the bottom bar), even in a window movable by its background.
class NSViewWindowNotDraggable : public QWidget {
    Q_OBJECT
public:
    explicit NSViewWindowNotDraggable(QWidget* parent = nullptr);
    virtual bool mouseDownCanMoveWindow() const { return false; }
};
