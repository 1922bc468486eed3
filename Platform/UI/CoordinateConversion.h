#pragma once

#include <QPointF>
#include <QRectF>

namespace Platform {

// The Mac measures y from the bottom of a view (or screen); Qt from the
// top. Positions given the Mac's way are converted here, once.
class CoordinateConversion {
public:
    // A rectangle whose y is its distance from the bottom of a container of
    // that height, as a Qt rectangle from the top.
    static QRectF fromBottomUp(const QRectF& rect, double containerHeight)
    {
        return { rect.x(), containerHeight - rect.y() - rect.height(), rect.width(), rect.height() };
    }
    static QPointF fromBottomUp(const QPointF& point, double containerHeight)
    {
        return { point.x(), containerHeight - point.y() };
    }
    // The other way: a Qt rectangle as the Mac measures it.
    static QRectF toBottomUp(const QRectF& rect, double containerHeight) { return fromBottomUp(rect, containerHeight); }
    static QPointF toBottomUp(const QPointF& point, double containerHeight)
    {
        return fromBottomUp(point, containerHeight);
    }
};

} // namespace Platform
