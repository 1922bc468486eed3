/*
 * Puts the view's cursor on the widget when the pointer enters, and takes it off again when
 * tracking is switched off.
 */
#include "Views/Controls/CursorAssociatedColorView.h"

#include "Views/Controls/NSViewIsMouseOver.h"

CursorAssociatedColorView::CursorAssociatedColorView(QWidget* parent)
    : ColoredView(parent)
{
    setCursorTrackingEnabled(true);
}

void CursorAssociatedColorView::setCursorTrackingEnabled(bool enabled)
{
    if (enabled == m_cursorTracking)
        return;
    m_cursorTracking = enabled;
    // Only a cursor that cursorUpdate set is removed.
    if (!enabled && m_showsCursor) {
        QWidget::unsetCursor();
        m_showsCursor = false;
    }
}

void CursorAssociatedColorView::cursorUpdate()
{
    const std::optional<QCursor> shown = cursor();
    if (!shown)
        return;
    // The class's own setCursor merely stores a value, so the widget's version must be named to
    // change the pointer.
    QWidget::setCursor(*shown);
    m_showsCursor = true;
}

void CursorAssociatedColorView::enterEvent(QEnterEvent* event)
{
    ColoredView::enterEvent(event);
    if (m_cursorTracking)
        cursorUpdate();
}

void CursorAssociatedColorView::leaveEvent(QEvent* event)
{
    ColoredView::leaveEvent(event);
}
