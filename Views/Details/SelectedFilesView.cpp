/*
 * Paints the background of the review screen, its bottom bar and the list's frame, and hands left
 * presses to the window for dragging.
 */
#include "Views/Details/SelectedFilesView.h"

#include "Views/Controls/DraggableWindow.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QMouseEvent>
#include <QPainter>

SelectedFilesView::SelectedFilesView(QWidget* parent)
    : QWidget(parent)
{
}

void SelectedFilesView::setFramedRect(const QRect& rect)
{
    m_framedRect = rect;
    update();
}

// Later fills cover earlier ones: the separator must follow the bar, whose top row of pixels it
// takes.
void SelectedFilesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor separator = NSColorExtra::selectedFilesSeparatorColor().toQColor();
    painter.fillRect(rect(), NSColorExtra::selectedFilesBackgroundColor().toQColor());
    painter.fillRect(QRect(0, height() - BottomBarHeight, width(), BottomBarHeight),
        NSColorExtra::selectedFilesBottomBarColor().toQColor());
    painter.fillRect(QRect(0, height() - BottomBarHeight, width(), 1), separator);
    if (!m_framedRect.isEmpty()) {
        painter.setPen(separator);
        // The outline falls just outside the framed rectangle. For x 10 and width 100 it is drawn
        // at x 9 and x 110, leaving pixels 10 to 109 to the content.
        painter.drawRect(m_framedRect.adjusted(-1, -1, 0, 0));
    }
}

void SelectedFilesView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (auto* draggable = qobject_cast<DraggableWindow*>(window()))
        draggable->startDragging(*event);
}
