#include "Views/Controls/BackgroundViewWithTopStroke.h"

#include <QPainter>

void BackgroundViewWithTopStroke::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The half inside the view of a 1-point line on the top edge.
    painter.fillRect(QRectF(0, 0, width(), 0.5), QColor(0, 0, 0, 51));
}
