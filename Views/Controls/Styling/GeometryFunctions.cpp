/*
 * Places, measures and rounds rectangles and points for the views, with no state of its own.
 */
#include "Views/Controls/Styling/GeometryFunctions.h"

#include <cmath>

namespace GeometryFunctions {

QRectF imageRect(const Platform::Image& image)
{
    return { QPointF(0, 0), image.size() };
}

QPointF addOffset(QPointF& point, const QPointF& offset)
{
    point += offset;
    return point;
}

QRectF placeAtAnchor(QRectF& rect, const QPointF& relativePosition, const QPointF& anchor)
{
    // Adding 1 and halving maps -1..1 to 0..1 of the size. A 100 by 40 rectangle centred on (50,
    // 50) gets its top left at (0, 30).
    rect.moveTopLeft(QPointF(anchor.x() - (relativePosition.x() + 1) * rect.width() / 2,
        anchor.y() - (relativePosition.y() + 1) * rect.height() / 2));
    return rect;
}

double halfWidth(const QRectF& rect)
{
    return rect.width() * 0.5;
}

double halfHeight(const QRectF& rect)
{
    return rect.height() * 0.5;
}

QPointF pointAtRelativePosition(const QRectF& rect, const QPointF& relativePosition)
{
    return { rect.center().x() + relativePosition.x() * rect.width() / 2,
        rect.center().y() + relativePosition.y() * rect.height() / 2 };
}

QRectF roundedRect(const QRectF& rect)
{
    // Origin and size round separately, so the far edge can move: x 0.4 with width 10.4 ends at
    // 10, not 11.
    return { std::round(rect.x()), std::round(rect.y()), std::round(rect.width()), std::round(rect.height()) };
}

} // namespace GeometryFunctions
