/*
 * Keeps the state of one row as flags and paints the row from them. The setters here store a value
 * and schedule a repaint with update(); several return early when nothing changed, which spares
 * rows a repaint during selection changes. paintEvent then calls the drawing methods from back to
 * front, and as these are virtual, a subclass can replace one layer and keep the others. The
 * inline colour setters schedule no repaint themselves.
 */
#include "Platform/UI/Widgets/TableRowView.h"

#include <QPainter>
#include <QPainterPath>

namespace Platform {

TableRowView::TableRowView(QWidget* parent)
    : QWidget(parent)
{
    // The row may leave pixels unpainted, for instance without a background colour, so what lies
    // behind it has to be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TableRowView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// The painting here does not read this flag; the repaint serves subclasses whose drawing depends
// on the neighbouring row.
void TableRowView::setNextRowSelected(bool selected)
{
    if (m_nextRowSelected == selected)
        return;
    m_nextRowSelected = selected;
    update();
}

void TableRowView::setPreviousRowSelected(bool selected)
{
    if (m_previousRowSelected == selected)
        return;
    m_previousRowSelected = selected;
    update();
}

void TableRowView::setGroupRowStyle(bool group)
{
    m_groupRowStyle = group;
    update();
}

void TableRowView::setFloating(bool floating)
{
    m_floating = floating;
    update();
}

void TableRowView::setTargetForContextMenu(bool target)
{
    if (m_contextMenuTarget == target)
        return;
    m_contextMenuTarget = target;
    update();
}

void TableRowView::setEmphasized(bool emphasized)
{
    if (m_emphasized == emphasized)
        return;
    m_emphasized = emphasized;
    update();
}

// A selected row without emphasis is painted light grey, so its contents still draw in the normal
// style. Both flags are needed for the dark one.
TableRowView::BackgroundStyle TableRowView::interiorBackgroundStyle() const
{
    return m_selected && m_emphasized ? BackgroundStyle::Emphasized : BackgroundStyle::Normal;
}

void TableRowView::setDisclosure(const QRectF& rect, bool expanded)
{
    m_disclosureRect = rect;
    m_disclosureExpanded = expanded;
    update();
}

// Group style, emphasis and colours stay as the last row left them, so whoever places the row must
// set them again. The expanded flag stays too, but no triangle is painted while the rectangle is
// empty. No repaint is scheduled here.
void TableRowView::prepareForReuse()
{
    m_selected = m_nextRowSelected = m_previousRowSelected = false;
    m_floating = m_contextMenuTarget = false;
    m_disclosureRect = QRectF();
}

void TableRowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    drawBackgroundInRect(painter, bounds);
    if (m_selected)
        drawSelectionInRect(painter, bounds);
    // Comes after the selection, whose fill covers the whole row and would hide the line.
    drawSeparatorInRect(painter, bounds);
    if (!m_disclosureRect.isEmpty())
        drawDisclosure(painter);
    if (m_contextMenuTarget)
        drawContextMenuHighlight(painter, bounds);
}

void TableRowView::drawBackgroundInRect(QPainter& painter, const QRectF& rect)
{
    // The group colour wins over a colour given through setBackgroundColor.
    if (m_groupRowStyle) {
        painter.fillRect(rect, QColor(0xf4, 0xf5, 0xfa));
        return;
    }
    if (m_backgroundColor.isValid())
        painter.fillRect(rect, m_backgroundColor);
}

void TableRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, m_emphasized ? QColor(0x3e, 0x82, 0xd6) : QColor(0xdc, 0xde, 0xe4));
}

void TableRowView::drawSeparatorInRect(QPainter& painter, const QRectF& rect)
{
    if (!m_separatorColor.isValid())
        return;
    // QRectF's bottom is top plus height, so in a row 24 high the line fills y 23 to 24.
    painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), m_separatorColor);
}

void TableRowView::drawDisclosure(QPainter& painter)
{
    // A small triangle: pointing right when closed, down when open.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = m_disclosureRect.center();
    QPainterPath triangle;
    // Around a centre of (10, 12) the open triangle has its corners at (6, 10), (14, 10) and (10,
    // 15), the closed one at (8, 8), (13, 12) and (8, 16).
    if (m_disclosureExpanded) {
        triangle.moveTo(c.x() - 4, c.y() - 2);
        triangle.lineTo(c.x() + 4, c.y() - 2);
        triangle.lineTo(c.x(), c.y() + 3);
    } else {
        triangle.moveTo(c.x() - 2, c.y() - 4);
        triangle.lineTo(c.x() + 3, c.y());
        triangle.lineTo(c.x() - 2, c.y() + 4);
    }
    triangle.closeSubpath();
    // Asks the virtual method, so a subclass that changes the interior style changes the
    // triangle's colour with it.
    painter.fillPath(triangle,
        interiorBackgroundStyle() == BackgroundStyle::Emphasized ? QColor(Qt::white) : QColor(0x80, 0x84, 0x8c));
    painter.restore();
}

void TableRowView::drawContextMenuHighlight(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x3e, 0x82, 0xd6), 2));
    // The pen is 2 wide and centred on its path; the inset of 1 keeps the whole stroke inside the
    // row.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

} // namespace Platform
