/*
 * Keeps a widget's frame as up to four optional numbers measured from its parent's left and bottom
 * edges. setConstraints decides which of them exist, and setConstrainedFrame changes only those;
 * both then turn them into geometry. An event filter on the parent repeats that last step when the
 * parent is resized.
 */
#include "Views/Dialogs/FrameSettableOverlayView.h"

#include <QEvent>

#include <cmath>

FrameSettableOverlayView::FrameSettableOverlayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    watchParent();
}

void FrameSettableOverlayView::setConstraints(
    std::optional<double> left, std::optional<double> bottom, std::optional<double> width, std::optional<double> height)
{
    m_left = left;
    m_bottom = bottom;
    m_width = width;
    m_height = height;
    applyConstraints();
}

void FrameSettableOverlayView::setConstrainedFrame(const QRectF& frame)
{
    const QWidget* parent = parentWidget();
    if (m_left)
        m_left = frame.x();
    if (m_width)
        m_width = frame.width();
    if (m_height)
        m_height = frame.height();
    // In a parent 600 high, a frame at y 100 that is 50 high lies 450 above the bottom.
    if (m_bottom && parent)
        m_bottom = parent->height() - frame.y() - frame.height();
    applyConstraints();
}

void FrameSettableOverlayView::setConstrainedFrameToView(QWidget* view)
{
    QWidget* parent = parentWidget();
    if (!view || !parent)
        return;
    // Goes through global coordinates, as the view need not be a child or ancestor of this
    // widget's parent.
    const QPointF origin = parent->mapFromGlobal(view->mapToGlobal(QPointF(0, 0)));
    setConstrainedFrame(QRectF(origin, QSizeF(view->size())));
}

void FrameSettableOverlayView::applyConstraints()
{
    // Checked at each layout, so a change of parent since the last one is picked up here.
    watchParent();
    QRect frame = geometry();
    const int parentHeight = parentWidget() ? parentWidget()->height() : 0;
    if (m_left)
        frame.moveLeft(int(std::lround(*m_left)));
    if (m_width)
        frame.setWidth(int(std::lround(*m_width)));
    if (m_height)
        frame.setHeight(int(std::lround(*m_height)));
    // Has to follow the height, which it subtracts: a parent of 600, a bottom of 450 and a height
    // of 50 give a top of 100.
    if (m_bottom)
        frame.moveTop(parentHeight - int(std::lround(*m_bottom)) - frame.height());
    setGeometry(frame);
}

void FrameSettableOverlayView::watchParent()
{
    QWidget* parent = parentWidget();
    if (parent == m_watchedParent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parent;
    if (parent)
        parent->installEventFilter(this);
}

bool FrameSettableOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    // The parent already has its new size when this event is delivered, so the layout reads the
    // new height.
    if (watched == m_watchedParent && event->type() == QEvent::Resize)
        applyConstraints();
    return QWidget::eventFilter(watched, event);
}
