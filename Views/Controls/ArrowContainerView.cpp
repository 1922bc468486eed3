/*
 * Paints one stretched arrow between two points that callers write straight into public fields and
 * that are read afresh at each paint.
 */
#include "Views/Controls/ArrowContainerView.h"

#include "Views/Controls/NSViewDrawArrowWithStratchableImage.h"

#include <QPainter>

ArrowContainerView::ArrowContainerView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ArrowContainerView::paintEvent(QPaintEvent*)
{
    if (stratchableImageName.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Has to come before the drawing: the points count y upwards from the bottom, while Qt counts
    // downwards.
    NSViewDrawArrowWithStratchableImage::bottomUp(painter, height());
    NSViewDrawArrowWithStratchableImage::drawArrowWithStratchableImageName(
        painter, stratchableImageName, { startPositionX, startPositionY }, { endPositionX, endPositionY });
}
