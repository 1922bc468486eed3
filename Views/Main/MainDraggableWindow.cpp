/*
 * Gives a frameless window its resize edges and cursors, and forwards its keys, state changes and
 * screen scale changes to an events object that may be absent. An application-wide event filter
 * sees the mouse events of every view in the window: moves pick the cursor, a press at an edge
 * starts a resize, and the release ends it. The resize cursor is an application-wide override, so
 * one flag tracks whether this window has placed it, and each path that removes it must clear that
 * flag.
 */
#include "Views/Main/MainDraggableWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include "Platform/Foundation/NotificationCenter.h"

MainDraggableWindow::MainDraggableWindow(MainWindowEvents* events)
    : DraggableWindow(kCustomStyleMask)
    , m_events(events)
{
    // The content covers the title bar, so the window system draws no frame.
    setWindowFlag(Qt::FramelessWindowHint);
    // Closing only hides the window, so it can be shown again and its owner decides when it is
    // destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    qApp->installEventFilter(this);
}

MainDraggableWindow::~MainDraggableWindow()
{
    // The override outlives the window that set it, so without this the whole application would
    // keep a resize cursor.
    if (m_cursorOverridden)
        QApplication::restoreOverrideCursor();
}

bool MainDraggableWindow::isResizable() const
{
    // Equal minimum and maximum sizes mean a fixed size. A full-screen or maximised window has no
    // edges to pull either.
    return minimumSize() != maximumSize() && !isFullScreen() && !isMaximized();
}

Qt::Edges MainDraggableWindow::resizeEdgesAt(const QPoint& point) const
{
    // Each side is tested by itself, so a point near a corner collects two edges, such as left and
    // top. No edges means the point is inside or the window cannot be resized.
    Qt::Edges edges;
    if (!isResizable())
        return edges;
    if (point.x() < kResizeMargin)
        edges |= Qt::LeftEdge;
    if (point.x() >= width() - kResizeMargin)
        edges |= Qt::RightEdge;
    if (point.y() < kResizeMargin)
        edges |= Qt::TopEdge;
    if (point.y() >= height() - kResizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

void MainDraggableWindow::updateCursorFor(const QPoint& windowPoint)
{
    const Qt::Edges edges = resizeEdgesAt(windowPoint);
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Corners are compared first, because the single-edge tests below would match them too. Left
    // with top and right with bottom lie on the same diagonal and share a cursor.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        shape = Qt::SizeFDiagCursor;
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        shape = Qt::SizeBDiagCursor;
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        shape = Qt::SizeHorCursor;
    else if (edges & (Qt::TopEdge | Qt::BottomEdge))
        shape = Qt::SizeVerCursor;
    if (shape == Qt::ArrowCursor && m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    } else if (shape != Qt::ArrowCursor) {
        // Qt stacks override cursors. Changing the present one keeps a single entry on the stack,
        // so that a single restore is enough to remove it.
        if (m_cursorOverridden)
            QApplication::changeOverrideCursor(shape);
        else
            QApplication::setOverrideCursor(shape);
        m_cursorOverridden = true;
    }
}

bool MainDraggableWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The edges belong to whatever view lies there, so they are watched for
    // every view of this window.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter is installed on the application, so events of other windows and of objects that
    // are not widgets come here too and go straight on.
    if (!widget || widget->window() != this)
        return DraggableWindow::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // With a button held the cursor stays as it is, so a drag passing over an edge does not
        // change it. Global positions are used because the event's own are relative to the watched
        // view.
        if (mouse->buttons() == Qt::NoButton)
            updateCursorFor(mapFromGlobal(mouse->globalPosition().toPoint()));
    } else if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::Edges edges = resizeEdgesAt(mapFromGlobal(mouse->globalPosition().toPoint()));
        if (mouse->button() == Qt::LeftButton && edges && !isDragging()) {
            m_resizing = startResizing(*mouse, edges);
            // Consumed, so that the view lying under the edge does not also take the press as a
            // click.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_resizing) {
        // Cleared before the call, so that one resize is not reported again from this branch by
        // the next release.
        m_resizing = false;
        if (m_events)
            m_events->windowDidEndLiveResize();
    } else if (event->type() == QEvent::Leave && widget == this && m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
    return DraggableWindow::eventFilter(watched, event);
}

void MainDraggableWindow::liveResizeDidEnd()
{
    if (m_events)
        m_events->windowDidEndLiveResize();
}

bool MainDraggableWindow::isMovable() const
{
    return !isFullScreen();
}

void MainDraggableWindow::keyPressEvent(QKeyEvent* event)
{
    // A modifier pressed alone is reported as a change of flags, not as a key, and goes no further
    // even without an events object.
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta) {
        if (m_events)
            m_events->flagsChanged();
        return;
    }
    if (!m_events) {
        DraggableWindow::keyPressEvent(event);
        return;
    }
    // Escape is told apart as a cancel, so keyDown does not receive it.
    if (event->key() == Qt::Key_Escape)
        m_events->cancelOperation();
    else
        m_events->keyDown(event);
}

void MainDraggableWindow::keyReleaseEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Alt || event->key() == Qt::Key_Meta) && m_events) {
        m_events->flagsChanged();
        return;
    }
    DraggableWindow::keyReleaseEvent(event);
}

void MainDraggableWindow::changeEvent(QEvent* event)
{
    // Qt sends this event after the change, so windowState is already the new state and the old
    // one comes from the event.
    if (event->type() == QEvent::WindowStateChange && m_events) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        m_events->windowStateChanged(change->oldState(), windowState());
    }
    DraggableWindow::changeEvent(event);
}

void MainDraggableWindow::showEvent(QShowEvent* event)
{
    DraggableWindow::showEvent(event);
    m_devicePixelRatio = devicePixelRatioF();
    // The native window must exist before its signal can be connected, hence the connection on
    // show. The flag keeps repeated shows from connecting again.
    if (m_watchingScreen || !windowHandle())
        return;
    m_watchingScreen = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen*) {
        // Moving between screens of equal scale reports nothing; going from 1.0 to 2.0 does. The
        // new ratio is stored first, so listeners run with it in place.
        if (qFuzzyCompare(m_devicePixelRatio, devicePixelRatioF()))
            return;
        m_devicePixelRatio = devicePixelRatioF();
        if (m_events)
            m_events->windowDidChangeBackingProperties();
        Platform::NotificationCenter::defaultCenter().post(didChangeBackingPropertiesNotificationName());
    });
}
