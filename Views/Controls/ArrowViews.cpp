/*
 * Derives each arrow's end points from the view's current size and its natural size from the
 * image, which the base class then uses for painting and for the size hint.
 */
#include "Views/Controls/ArrowViews.h"

#include <algorithm>
#include <cmath>

QPointF ArrowLeftView::startPoint() const
{
    return { width() - padding, std::round(height() / 2.0) };
}

QPointF ArrowLeftView::endPoint() const
{
    return { padding, std::round(height() / 2.0) };
}

// Width and height trade places because the arrow lies on its side: a 20 by 60 image asks for 70
// by 20.
QSizeF ArrowLeftView::intrinsicContentSize() const
{
    return { imageSize().height() + 2 * padding, imageSize().width() };
}

QPointF ArrowUpView::startPoint() const
{
    // y counts from the bottom, so padding is near the lower edge.
    return { std::round(width() / 2.0), padding };
}

QPointF ArrowUpView::endPoint() const
{
    return { std::round(width() / 2.0), height() - padding };
}

QSizeF ArrowUpView::intrinsicContentSize() const
{
    return { imageSize().width() + 2 * padding, imageSize().height() };
}

QPointF ArrowUpAndLeftView::startPoint() const
{
    return { width() - padding, padding };
}

QPointF ArrowUpAndLeftView::endPoint() const
{
    return { padding, height() - padding };
}

QSizeF ArrowUpAndLeftView::intrinsicContentSize() const
{
    // The longer image side decides: 20 by 60 gives a square of 70.
    const double side = 2 * padding + std::max(imageSize().width(), imageSize().height());
    return { side, side };
}

// In a 100 by 80 view with an image 20 high, the line runs from (95, 15) to (5, 65). At the
// natural height both ends share one y and the line is level; extra height tilts it.
QPointF ArrowLeftLeftUpView::startPoint() const
{
    return { width() - padding, padding + imageSize().height() / 2 };
}

QPointF ArrowLeftLeftUpView::endPoint() const
{
    return { padding, height() - padding - imageSize().height() / 2 };
}

QSizeF ArrowLeftLeftUpView::intrinsicContentSize() const
{
    return { 2 * padding + std::max(imageSize().width(), imageSize().height()), 2 * padding + imageSize().height() };
}
