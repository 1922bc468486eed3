/*
 * Swallows mouse presses that hit no row, so the base table never sees them and keeps its
 * selection.
 */
#include "Views/Controls/TableviewNoEmptySelection.h"

#include <QMouseEvent>
#include <QScrollBar>

void TableviewNoEmptySelection::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    // Adding the scroll offset turns a visible position into one in the content: y 30 scrolled by
    // 200 looks up 230.
    if (rowAtPoint(QPointF(point.x(), point.y() + verticalScrollBar()->value())) < 0) {
        event->accept();
        return;
    }
    Platform::TableView::mousePressEvent(event);
}
