#pragma once

#include <QScrollBar>

// The program's slim scroller: a thin rounded knob on a clear track. Only
// this class itself works with overlay scrolling; a subclass that draws
// otherwise does not.
class MyScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit MyScroller(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

    static bool isCompatibleWithOverlayScrollers(const QMetaObject& scrollerClass = staticMetaObject)
    {
        return &scrollerClass == &staticMetaObject;
    }
    bool compatibleWithOverlayScrollers() const { return isCompatibleWithOverlayScrollers(*metaObject()); }
    static double scrollerWidth() { return 5; }
    static double scrollerWidthForControlSize(int controlSize = 0);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The knob's rectangle in the scroller.
    QRectF knobRect() const;
};
