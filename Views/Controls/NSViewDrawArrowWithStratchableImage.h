#pragma once

#include <QPointF>
#include <QString>

class QPainter;

// Draws an arrow image (an arrow pointing up, its head at the image's top)
// stretched along a line, for any view: the image keeps its width, centred
// on the line, and its height becomes the line's length, its head at the
// end point. Points are the Mac's: y grows upwards from the view's bottom;
// bottomUp() gives a painter those coordinates.
class NSViewDrawArrowWithStratchableImage {
public:
    struct Geometry {
        bool draws = false;
        float length = 0;
        // Counter-clockwise, about the start point.
        float rotationDegrees = 0;
    };
    static Geometry geometry(const QPointF& start, const QPointF& end);

    // The painter of a view of that height, turned so that y grows upwards.
    static void bottomUp(QPainter& painter, double viewHeight);
    // Nothing when the points coincide or there is no such image.
    static void drawArrowWithStratchableImageName(
        QPainter& painter, const QString& imageName, const QPointF& start, const QPointF& end);
};
