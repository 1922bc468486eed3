#include "Views/Controls/DraggableWindow.h"

#include "Views/Controls/NSViewWindowDraggable.h"
#include "Views/Controls/NSWindowFullScreenMask.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

// Watches the mouse events of every view while a drag lasts: they go to
// the view that took the press, whichever it is.
class DraggableWindow::DragFollower : public QObject {
public:
    explicit DragFollower(DraggableWindow* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_window->followDrag(watched, event); }

private:
    DraggableWindow* m_window;
};

DraggableWindow::DraggableWindow(unsigned customStyleMask, QWidget* parent)
    : QWidget(parent, Qt::Window | (customStyleMask == 0 ? Qt::FramelessWindowHint : Qt::WindowFlags()))
    , m_customStyleMask(customStyleMask)
{
}

DraggableWindow::~DraggableWindow()
{
    endDrag();
}

QRect DraggableWindow::constrainFrameRect(const QRect& frame, const QScreen* screen)
{
    if (!screen)
        screen = this->screen();
    if (!screen)
        return frame;
    return constrainFrameRect(frame, screen->availableGeometry());
}

QRect DraggableWindow::constrainFrameRect(const QRect& frame, const QRect& visibleFrame)
{
    if (NSWindowFullScreenMask::hasFullScreenMask(*this) || frame.height() <= visibleFrame.height())
        return frame;
    m_initialLocation = QPoint();
    return { frame.x(), visibleFrame.y(), frame.width(), visibleFrame.height() };
}

void DraggableWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    keepOnScreen();
}

void DraggableWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // Onto a screen of less height, say.
    keepOnScreen();
}

void DraggableWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    keepOnScreen();
}

void DraggableWindow::keepOnScreen()
{
    // The frame set here moves and resizes the window once more; a window
    // that cannot be as low as the screen (its least height) stays as tall.
    if (m_keepingOnScreen || !isVisible())
        return;
    const QRect constrained = constrainFrameRect(geometry());
    if (constrained == geometry())
        return;
    m_keepingOnScreen = true;
    setGeometry(constrained);
    m_keepingOnScreen = false;
}

bool DraggableWindow::windowSystemMovesWindows()
{
    // Elsewhere (Wayland) the compositor knows the button's state itself
    // and ends its move with the release.
    return QGuiApplication::platformName() != QLatin1String("xcb");
}

void DraggableWindow::mousePressEvent(QMouseEvent* event)
{
    // Only presses that no control took arrive here.
    const QWidget* under = childAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !isMovable()
        || !NSViewWindowDraggable::mouseDownCanMoveWindow(under ? under : this, isMovableByWindowBackground())) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    startDragging(*event);
}

void DraggableWindow::startDragging(const QMouseEvent& press)
{
    if (press.button() != Qt::LeftButton || !isMovable())
        return;
    if (windowSystemMovesWindows() && windowHandle() && windowHandle()->startSystemMove())
        return;
    beginDrag(press, {});
}

bool DraggableWindow::startResizing(const QMouseEvent& press, Qt::Edges edges)
{
    if (press.button() != Qt::LeftButton || !edges)
        return false;
    if (windowSystemMovesWindows() && windowHandle() && windowHandle()->startSystemResize(edges))
        return true;
    beginDrag(press, edges);
    return false;
}

void DraggableWindow::beginDrag(const QMouseEvent& press, Qt::Edges edges)
{
    m_drag = Drag { edges, press.globalPosition(), edges ? geometry() : QRect(pos(), size()) };
    if (!m_dragFollower) {
        m_dragFollower = new DragFollower(this);
        qApp->installEventFilter(m_dragFollower);
    }
}

void DraggableWindow::endDrag()
{
    const bool resized = m_drag && m_drag->edges;
    m_drag.reset();
    if (m_dragFollower) {
        // Often from inside the follower's own filter call.
        if (qApp)
            qApp->removeEventFilter(m_dragFollower);
        m_dragFollower->deleteLater();
        m_dragFollower = nullptr;
    }
    if (resized)
        liveResizeDidEnd();
}

bool DraggableWindow::followDrag(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!m_drag || !widget || widget->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A move without the button means its release went elsewhere (a
        // popup, another grab): the window lets go of the pointer.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            endDrag();
            return false;
        }
        const QPoint delta = (mouse->globalPosition() - m_drag->pressGlobal).toPoint();
        if (m_drag->edges)
            setGeometry(resizedFrame(*m_drag, delta));
        else
            move(m_drag->startFrame.topLeft() + delta);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        endDrag();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Another button while dragging changes nothing.
        return true;
    default:
        return false;
    }
}

QRect DraggableWindow::resizedFrame(const Drag& drag, const QPoint& delta) const
{
    const QRect& start = drag.startFrame;
    const QSize least = minimumSize().expandedTo(QSize(1, 1));
    const QSize most = maximumSize();
    QRect frame = start;
    if (drag.edges & Qt::LeftEdge)
        frame.setLeft(
            std::clamp(start.left() + delta.x(), start.right() + 1 - most.width(), start.right() + 1 - least.width()));
    if (drag.edges & Qt::RightEdge)
        frame.setWidth(std::clamp(start.width() + delta.x(), least.width(), most.width()));
    if (drag.edges & Qt::TopEdge)
        frame.setTop(std::clamp(
            start.top() + delta.y(), start.bottom() + 1 - most.height(), start.bottom() + 1 - least.height()));
    if (drag.edges & Qt::BottomEdge)
        frame.setHeight(std::clamp(start.height() + delta.y(), least.height(), most.height()));
    return frame;
}
