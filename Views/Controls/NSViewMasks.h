#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The autoresizing mask of a view, with the Mac's bit values, and what it
// does: when the view's parent is resized, the change of the parent's
// width is shared among the flexible parts (left margin, width, right
// margin) in proportion to their sizes, and likewise the height (top
// margin, height, bottom margin; "bottom" and "top" are the visual edges).
// A mask of 0 keeps the view where it is.
class NSViewMasks {
public:
    enum Bit : unsigned {
        NotSizable = 0,
        MinXMargin = 1,
        WidthSizable = 2,
        MaxXMargin = 4,
        MinYMargin = 8, // the bottom margin
        HeightSizable = 16,
        MaxYMargin = 32, // the top margin
    };

    static unsigned autoresizingMask(const QWidget& view);
    // Setting a mask makes the view follow its parent's resizes.
    static void setAutoresizingMask(QWidget& view, unsigned mask);

    static void setAutoresizingBit(QWidget& view, unsigned bits, bool value);
    static void fixLeftEdge(QWidget& view, bool fixed) { setAutoresizingBit(view, MinXMargin, !fixed); }
    static void fixRightEdge(QWidget& view, bool fixed) { setAutoresizingBit(view, MaxXMargin, !fixed); }
    static void fixTopEdge(QWidget& view, bool fixed) { setAutoresizingBit(view, MaxYMargin, !fixed); }
    static void fixBottomEdge(QWidget& view, bool fixed) { setAutoresizingBit(view, MinYMargin, !fixed); }
    static void fixWidth(QWidget& view, bool fixed) { setAutoresizingBit(view, WidthSizable, !fixed); }
    static void fixHeight(QWidget& view, bool fixed) { setAutoresizingBit(view, HeightSizable, !fixed); }
    // Edges fixed, size flexible: the view stretches with its parent.
    static void applyAllMasks(QWidget& view);
    // Edges flexible, size fixed: the view keeps its size and floats.
    static void removeAllMasks(QWidget& view);

    // The frame a view with that mask takes when its parent goes from one
    // size to the other (Qt coordinates, y from the top).
    static QRect resizedFrame(const QRect& frame, unsigned mask, const QSize& oldParent, const QSize& newParent);
};
