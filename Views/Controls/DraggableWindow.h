#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class QMouseEvent;
class QScreen;

// A window that draws its own frame (borderless unless the subclass gives
// another style mask) and is moved by dragging its background: a press
// that no control takes moves the window, unless the view under it says
// otherwise (NSViewWindowNotDraggable). It has a shadow, may become key and
// main, and stays within the screen's visible height: when it shows, and
// whenever it is moved or resized, by the user or by the program.
//
// A move or resize lasts from the press of the left button to its release
// and follows the pointer only while that button is held. On X11 the window
// follows the pointer itself: the window manager starts its own move when
// the request reaches it, also when the button went up meanwhile (a short
// click handled late), and then drags the window until the next click.
class DraggableWindow : public QWidget {
    Q_OBJECT
public:
    // The style mask given here replaces whatever the window is asked for;
    // 0 is borderless.
    explicit DraggableWindow(unsigned customStyleMask = 0, QWidget* parent = nullptr);
    ~DraggableWindow() override;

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

    // Moves the window from this press of the left button on (any view of
    // the window may hand its press here). Nothing for another button or
    // while the window may not move.
    void startDragging(const QMouseEvent& press);
    // Resizes it by those edges from this press on. Answers whether the
    // window system took the resize over (it then reports no end).
    bool startResizing(const QMouseEvent& press, Qt::Edges edges);
    // A move or resize the window carries out itself is under way.
    bool isDragging() const { return m_drag.has_value(); }

    // Whether the window system is asked to move and resize the window.
    static bool windowSystemMovesWindows();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A resize the window carried out itself ended with the release.
    virtual void liveResizeDidEnd() { }

private:
    class DragFollower;
    struct Drag {
        Qt::Edges edges;
        QPointF pressGlobal;
        QRect startFrame;
    };
    void beginDrag(const QMouseEvent& press, Qt::Edges edges);
    bool followDrag(QObject* watched, QEvent* event);
    void endDrag();
    QRect resizedFrame(const Drag& drag, const QPoint& delta) const;
    // The frame cut to the screen's visible height when it is taller.
    void keepOnScreen();

    unsigned m_customStyleMask;
    QPoint m_initialLocation;
    std::optional<Drag> m_drag;
    QPointer<QObject> m_dragFollower;
    bool m_keepingOnScreen = false;
};
