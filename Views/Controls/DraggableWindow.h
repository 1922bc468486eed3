#pragma once

#include <QPoint>
#include <QWidget>

class QScreen;

// A window that draws its own frame (borderless unless the subclass gives
// another style mask) and is moved by dragging its background: a press
// that no control takes moves the window, unless the view under it says
// otherwise (NSViewWindowNotDraggable). It has a shadow, may become key and
// main, and stays within the screen's visible height.
class DraggableWindow : public QWidget {
    Q_OBJECT
public:
    // The style mask given here replaces whatever the window is asked for;
    // 0 is borderless.
    explicit DraggableWindow(unsigned customStyleMask = 0, QWidget* parent = nullptr);

    unsigned customStyleMask() const { return m_customStyleMask; }
    QPoint initialLocation() const { return m_initialLocation; }
    void setInitialLocation(const QPoint& location) { m_initialLocation = location; }

    virtual bool isMovable() const { return true; }
    virtual bool isMovableByWindowBackground() const { return true; }
    virtual bool canBecomeKeyWindow() const { return true; }
    virtual bool canBecomeMainWindow() const { return true; }

    // The frame the window takes on that screen (its own when none): one
    // taller than the screen's visible area gets the visible area's top and
    // height; in full screen nothing is cut.
    QRect constrainFrameRect(const QRect& frame, const QScreen* screen = nullptr);
    QRect constrainFrameRect(const QRect& frame, const QRect& visibleFrame);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    unsigned m_customStyleMask;
    QPoint m_initialLocation;
    // A drag moved by hand, where the window system does not move it.
    bool m_dragging = false;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartFrame;
};
