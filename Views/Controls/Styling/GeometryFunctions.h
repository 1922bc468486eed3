#pragma once

#include "Platform/UI/Image.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Small geometry helpers of the views. Relative positions run from (-1, -1),
// the minimum corner, over (0, 0), the centre, to (1, 1), the maximum corner.
namespace GeometryFunctions {

QRectF imageRect(const Platform::Image& image);
// Moves the point in place and answers it.
QPointF addOffset(QPointF& point, const QPointF& offset);
// Moves the rectangle in place so that its point at the relative position
// lies on the anchor, and answers it.
QRectF placeAtAnchor(QRectF& rect, const QPointF& relativePosition, const QPointF& anchor);
double halfWidth(const QRectF& rect);
double halfHeight(const QRectF& rect);
QPointF pointAtRelativePosition(const QRectF& rect, const QPointF& relativePosition);
// Each of origin and size rounded to the nearest whole number, halves away
// from zero.
QRectF roundedRect(const QRectF& rect);

} // namespace GeometryFunctions
