/*
 * Draws an image along a line by moving the painter's origin to the start point and turning it
 * until the line runs along the y axis. geometry() supplies the length and angle, and the painter
 * must already have y growing upwards, as bottomUp() leaves it.
 */
#include "Views/Controls/NSViewDrawArrowWithStratchableImage.h"

#include "Platform/UI/Image.h"

#include <QPainter>

#include <cmath>
#include <numbers>

NSViewDrawArrowWithStratchableImage::Geometry NSViewDrawArrowWithStratchableImage::geometry(
    const QPointF& start, const QPointF& end)
{
    const float dx = float(end.x() - start.x());
    const float dy = float(end.y() - start.y());
    Geometry result;
    if (dx == 0 && dy == 0)
        return result;
    result.draws = true;
    result.length = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);
    // atan2 measures from the x axis but the arrow points along y, hence the 90 taken off: a line
    // from (0, 0) to (10, 0) gives −90, one to (0, 10) gives 0.
    result.rotationDegrees = float(angle * 180.0f / std::numbers::pi_v<float> - 90.0f);
    return result;
}

void NSViewDrawArrowWithStratchableImage::bottomUp(QPainter& painter, double viewHeight)
{
    // Shift first, then flip: at height 100, y = 30 lands 70 below the top.
    painter.translate(0, viewHeight);
    painter.scale(1, -1);
}

void NSViewDrawArrowWithStratchableImage::drawArrowWithStratchableImageName(
    QPainter& painter, const QString& imageName, const QPointF& start, const QPointF& end)
{
    const Geometry line = geometry(start, end);
    if (!line.draws)
        return;
    const Platform::Image image = Platform::Image::named(imageName);
    if (image.isNull())
        return;
    const double width = image.size().width();
    const QTransform previous = painter.transform();
    painter.translate(start);
    painter.rotate(line.rotationDegrees);
    // Images are drawn top-down: turn back so that the image's top (the
    // head) lies at the end of the line.
    painter.scale(1, -1);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // After the flip the end point lies at y = −length, so the image's top goes there.
    image.draw(painter, QRectF(-width / 2, -double(line.length), width, double(line.length)), 1.0);
    painter.setTransform(previous);
}
