/*
 * Keeps the highlight flag and repaints the parent on setting it, because the parent draws the
 * hole.
 */
#include "Views/Dialogs/HightlightRectangleOverlayView.h"

HightlightRectangleOverlayView::HightlightRectangleOverlayView(QWidget* parent)
    : FrameSettableOverlayView(parent)
{
}

void HightlightRectangleOverlayView::setHighlight(bool highlight)
{
    m_highlight = highlight;
    if (parentWidget())
        parentWidget()->update();
}
