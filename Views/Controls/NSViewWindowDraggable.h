#pragma once

#include <QWidget>

// A view on which a press of the mouse may move its window (a tool bar, a
// window's background).
class NSViewWindowDraggable : public QWidget {
    Q_OBJECT
public:
    explicit NSViewWindowDraggable(QWidget* parent = nullptr);
    virtual bool mouseDownCanMoveWindow() const { return true; }

    // What a view answers: the nearest view up from it that decides, or
    // `background` when none does.
    static bool mouseDownCanMoveWindow(const QWidget* view, bool background);

    // The property a deciding view carries.
    static inline const char* const Property = "briskoMouseDownCanMoveWindow";
};
