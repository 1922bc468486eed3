/*
 * Draws a popup with an arrow and works out its position from the point the arrow touches. m_edge
 * and m_contentSize drive the geometry: layoutContent sizes the widget and places the content,
 * bodyRect leaves room for the arrow, and frameForArrowTip and arrowTip convert between tip and
 * frame. showRelativeToRect only picks a tip beside the rectangle and passes it to showAtPoint.
 * Hiding ends in hideEvent, which emits closed().
 */
#include "Platform/UI/Widgets/Popover.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace Platform {

Popover::Popover(QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void Popover::setContentView(QWidget* content)
{
    // Setting the present content again must not delete it. Former content is deleted from the
    // event loop, so it can be replaced from within its own handlers.
    if (m_content && m_content != content)
        m_content->deleteLater();
    m_content = content;
    if (content)
        content->setParent(this);
    layoutContent();
}

void Popover::setContentSize(const QSize& size)
{
    m_contentSize = size;
    layoutContent();
}

QRect Popover::bodyRect() const
{
    // The arrow takes space at the top or left only for Below and Right, so the body moves there:
    // at 200 by 80, Below puts it at (0, 9) in a widget of 200 by 89.
    switch (m_edge) {
    case Edge::Below:
        return { 0, ArrowLength, m_contentSize.width(), m_contentSize.height() };
    case Edge::Right:
        return { ArrowLength, 0, m_contentSize.width(), m_contentSize.height() };
    case Edge::Above:
    case Edge::Left:
        break;
    }
    return { 0, 0, m_contentSize.width(), m_contentSize.height() };
}

void Popover::layoutContent()
{
    const bool vertical = m_edge == Edge::Above || m_edge == Edge::Below;
    resize(m_contentSize + (vertical ? QSize(0, ArrowLength) : QSize(ArrowLength, 0)));
    if (m_content)
        m_content->setGeometry(bodyRect());
}

// For a tip at (500, 300) and content of 200 by 80, Above gives x = 500 - 100 = 400 and y = 300 -
// 80 - 9 = 211 with a height of 89, so the bottom edge meets the tip.
QRect Popover::frameForArrowTip(const QPoint& tip, const QSize& contentSize, Edge edge)
{
    const int w = contentSize.width();
    const int h = contentSize.height();
    switch (edge) {
    case Edge::Below:
        return { tip.x() - w / 2, tip.y(), w, h + ArrowLength };
    case Edge::Above:
        return { tip.x() - w / 2, tip.y() - h - ArrowLength, w, h + ArrowLength };
    case Edge::Right:
        return { tip.x(), tip.y() - h / 2, w + ArrowLength, h };
    case Edge::Left:
        break;
    }
    return { tip.x() - w - ArrowLength, tip.y() - h / 2, w + ArrowLength, h };
}

QPoint Popover::arrowTip() const
{
    switch (m_edge) {
    case Edge::Below:
        return { width() / 2, 0 };
    case Edge::Above:
        return { width() / 2, height() };
    case Edge::Right:
        return { 0, height() / 2 };
    case Edge::Left:
        break;
    }
    return { width(), height() / 2 };
}

void Popover::showAtPoint(const QPoint& globalPoint, Edge edge)
{
    // The edge has to be stored first, since layoutContent and bodyRect read it.
    m_edge = edge;
    layoutContent();
    setGeometry(frameForArrowTip(globalPoint, m_contentSize, edge));
    show();
    raise();
    if (m_content)
        m_content->setFocus(Qt::PopupFocusReason);
}

void Popover::showRelativeToRect(const QRect& rect, QWidget* view, Edge preferredEdge)
{
    if (!view)
        return;
    const QRect global(view->mapToGlobal(rect.topLeft()), rect.size());
    QPoint tip;
    switch (preferredEdge) {
    case Edge::Below:
        // QRect's bottom() is top + height - 1, so 1 is added to put the tip just outside: top 10
        // and height 20 give 29, then 30. The right edge needs the same.
        tip = { global.center().x(), global.bottom() + 1 };
        break;
    case Edge::Above:
        tip = { global.center().x(), global.top() };
        break;
    case Edge::Right:
        tip = { global.right() + 1, global.center().y() };
        break;
    case Edge::Left:
        tip = { global.left(), global.center().y() };
        break;
    }
    showAtPoint(tip, preferredEdge);
}

void Popover::performClose()
{
    hide();
}

void Popover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit closed();
}

void Popover::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        performClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide outline on whole pixels, so it is not cut off at the
    // widget's border.
    const QRectF body = QRectF(bodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, CornerRadius, CornerRadius);
    const QPointF tip = arrowTip();
    QPolygonF arrow;
    const double half = ArrowWidth / 2.0;
    switch (m_edge) {
    case Edge::Below:
        // The arrow's base lies 1 inside the body so that united() gives one outline with no line
        // across the join. For Below the body's top is 9.5, the base 10.5 and the tip 0.5.
        arrow << QPointF(tip.x() - half, body.top() + 1) << QPointF(tip.x(), tip.y() + 0.5)
              << QPointF(tip.x() + half, body.top() + 1);
        break;
    case Edge::Above:
        arrow << QPointF(tip.x() - half, body.bottom() - 1) << QPointF(tip.x(), tip.y() - 0.5)
              << QPointF(tip.x() + half, body.bottom() - 1);
        break;
    case Edge::Right:
        arrow << QPointF(body.left() + 1, tip.y() - half) << QPointF(tip.x() + 0.5, tip.y())
              << QPointF(body.left() + 1, tip.y() + half);
        break;
    case Edge::Left:
        arrow << QPointF(body.right() - 1, tip.y() - half) << QPointF(tip.x() - 0.5, tip.y())
              << QPointF(body.right() - 1, tip.y() + half);
        break;
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    arrowPath.closeSubpath();
    path = path.united(arrowPath);
    painter.fillPath(path, QColor(0xff, 0xff, 0xff));
    painter.setPen(QPen(QColor(0, 0, 0, 46), 1));
    painter.drawPath(path);
}

} // namespace Platform
