#include "Views/Controls/DraggableWindow.h"

#include "Views/Controls/NSViewWindowDraggable.h"
#include "Views/Controls/NSWindowFullScreenMask.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

DraggableWindow::DraggableWindow(unsigned customStyleMask, QWidget* parent)
    : QWidget(parent, Qt::Window | (customStyleMask == 0 ? Qt::FramelessWindowHint : Qt::WindowFlags()))
    , m_customStyleMask(customStyleMask)
{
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
    const QRect constrained = constrainFrameRect(geometry());
    if (constrained != geometry())
        setGeometry(constrained);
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
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    m_dragStartGlobal = event->globalPosition().toPoint();
    m_dragStartFrame = pos();
}

void DraggableWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    move(m_dragStartFrame + event->globalPosition().toPoint() - m_dragStartGlobal);
}

void DraggableWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
