/*
 * Turns Qt's enter, leave, hide and move events into the two hooks mouseEntered() and
 * mouseExited(). Reuse and moves go through updateTrackingAreas(), which checks the pointer's
 * position afresh and calls one of the hooks. A hook may therefore be called twice in a row
 * without the other between, and overrides must cope with that.
 */
#include "Views/Controls/TableCellViewWithTracking.h"

#include "Views/Controls/NSViewIsMouseOver.h"

#include <QEnterEvent>

TableCellViewWithTracking::TableCellViewWithTracking(QWidget* parent)
    : Platform::TableCellView(parent)
{
    setMouseTracking(true);
}

// Empty bodies, not pure virtual ones, so a subclass may override just one.
void TableCellViewWithTracking::mouseEntered(QEvent*) { }

void TableCellViewWithTracking::mouseExited(QEvent*) { }

void TableCellViewWithTracking::createTrackingArea()
{
    if (NSViewIsMouseOver::isMouseOverView(*this))
        mouseEntered(nullptr);
    else
        mouseExited(nullptr);
}

void TableCellViewWithTracking::updateTrackingAreas()
{
    createTrackingArea();
}

void TableCellViewWithTracking::prepareForReuse()
{
    // The base resets the cell first, so that the hook called next acts on the reset cell.
    Platform::TableCellView::prepareForReuse();
    updateTrackingAreas();
}

void TableCellViewWithTracking::enterEvent(QEnterEvent* event)
{
    mouseEntered(event);
}

void TableCellViewWithTracking::leaveEvent(QEvent* event)
{
    mouseExited(event);
}

void TableCellViewWithTracking::hideEvent(QHideEvent* event)
{
    Platform::TableCellView::hideEvent(event);
    // Leaving the screen (a row taken back into the pool, a closed list)
    // ends any hover.
    mouseExited(nullptr);
}

void TableCellViewWithTracking::moveEvent(QMoveEvent* event)
{
    Platform::TableCellView::moveEvent(event);
    // Scrolling can carry the cell under or away from a pointer that is itself still.
    updateTrackingAreas();
}
