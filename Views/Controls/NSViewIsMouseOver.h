#pragma once

class QWidget;

// Whether the pointer is over a view now (read outside the event stream):
// inside its bounds (the minimum edges count, the maximum ones do not), and,
// for a view inside a scroll view, inside the scroll view's visible part
// too, so that a row scrolled out of sight does not count as hovered.
class NSViewIsMouseOver {
public:
    static bool isMouseOverViewBounds(const QWidget& view);
    static bool isMouseOverView(const QWidget& view);
};
