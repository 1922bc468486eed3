/*
 * Paints a dimming layer with soft holes and turns a few keys into a request to close. Stored
 * rectangles pass through rectsToCut, are grown and clamped by holeRects, and are then erased from
 * an image that paintEvent draws. That image is cached, because blurring each hole is costly, and
 * is rebuilt when the holes or the pixel size change. Closing itself is left to the delegate.
 */
#include "Views/Dialogs/OverlayView.h"

#include "Platform/UI/CoordinateConversion.h"
#include "Platform/UI/KeyCodes.h"
#include "Views/Controls/Styling/NSColorOverlay.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A blur of the alpha channel alone (the shape is black), in two passes.
void blurAlpha(QImage& image, double sigma)
{
    // Three sigmas take in nearly all of the Gaussian. With a sigma of 2.5 the radius is 8 and the
    // kernel has 17 weights.
    const int radius = int(std::ceil(3 * sigma));
    if (radius <= 0)
        return;
    std::vector<double> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += kernel[size_t(i + radius)];
    }
    // Weights that add up to 1 keep the inside of a large shape at full alpha, so the middle of
    // the hole is erased completely.
    for (double& weight : kernel)
        weight /= sum;
    const int width = image.width();
    const int height = image.height();
    std::vector<double> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * size_t(width) + size_t(x)] = qAlpha(line[x]);
    }
    // The horizontal pass is kept in doubles and rounded once at the end; writing into the image
    // between passes would add a second rounding error.
    std::vector<double> pass(alpha.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double value = 0;
            for (int k = -radius; k <= radius; ++k) {
                // Beyond the border the edge pixel is repeated. cutHole leaves a transparent
                // margin, so nothing is smeared inwards.
                const int from = std::clamp(x + k, 0, width - 1);
                value += kernel[size_t(k + radius)] * alpha[size_t(y) * size_t(width) + size_t(from)];
            }
            pass[size_t(y) * size_t(width) + size_t(x)] = value;
        }
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double value = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int from = std::clamp(y + k, 0, height - 1);
                value += kernel[size_t(k + radius)] * pass[size_t(from) * size_t(width) + size_t(x)];
            }
            // Black is valid premultiplied colour at whatever alpha, so the colour channels need
            // no scaling.
            line[x] = qRgba(0, 0, 0, std::clamp(int(std::lround(value)), 0, 255));
        }
    }
}

// Erases one hole from the dimming: a rounded rectangle whose edge fades
// over the blur, as the shadow of a shape would.
void cutHole(QPainter& painter, const QRectF& hole, qreal ratio)
{
    if (hole.width() <= 0 || hole.height() <= 0)
        return;
    const double sigma = OverlayView::kBlurRadius / 2 * ratio;
    // One pixel more than the blur reaches on each side, so the edge fades out inside the image.
    // At ratio 1 the pad is 9, and a hole of 100 by 40 gets an image of 118 by 58.
    const int pad = int(std::ceil(3 * sigma)) + 1;
    QImage shape(int(std::ceil(hole.width() * ratio)) + 2 * pad, int(std::ceil(hole.height() * ratio)) + 2 * pad,
        QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The inner scope ends this painter before blurAlpha touches the pixels.
        QPainter shapePainter(&shape);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(pad, pad, hole.width() * ratio, hole.height() * ratio),
            OverlayView::kCornerRadius * ratio, OverlayView::kCornerRadius * ratio);
        shapePainter.fillPath(path, Qt::black);
    }
    blurAlpha(shape, sigma);
    shape.setDevicePixelRatio(ratio);
    painter.save();
    // Keeps the destination in proportion to one minus the shape's alpha: full alpha clears the
    // dimming, half alpha leaves half of it.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    // The pad is in device pixels and the position in points, hence the division; it lays the
    // unblurred shape exactly on the hole.
    painter.drawImage(QPointF(hole.x() - pad / ratio, hole.y() - pad / ratio), shape);
    painter.restore();
}

} // namespace

OverlayView::OverlayView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt then fills no background of its own, and the widgets underneath stay visible through the
    // holes.
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
}

QColor OverlayView::dimmingColor()
{
    return NSColorOverlay::overlayBackgroundColor().toQColor();
}

void OverlayView::setRect(const QRectF& rect, const QString& key)
{
    for (auto& entry : m_rects) {
        if (entry.first == key) {
            // Replaced in place, so the key keeps its position in the order.
            entry.second = rect;
            holesChanged();
            return;
        }
    }
    m_rects.append({ key, rect });
    holesChanged();
}

QRectF OverlayView::rectForKey(const QString& key) const
{
    for (const auto& entry : m_rects) {
        if (entry.first == key)
            return entry.second;
    }
    return {};
}

std::optional<QRectF> OverlayView::storedRectForKey(const QString& key) const
{
    const QRectF rect = rectForKey(key);
    if (rect.width() == 0 || rect.height() == 0)
        return std::nullopt;
    return rect;
}

void OverlayView::removeAllRectValues()
{
    m_rects.clear();
    holesChanged();
}

bool OverlayView::shouldHighlightRectForKey(const QString&) const
{
    return true;
}

QRectF OverlayView::getBiggerRectFrom(const QRectF& rect, double shiftRadius)
{
    return rect.adjusted(-shiftRadius, -shiftRadius, shiftRadius, shiftRadius);
}

QRectF OverlayView::safeRectWithRect(const QRectF& rect, const QSizeF& viewSize, double minOffset)
{
    const double viewWidth = viewSize.width();
    const double viewHeight = viewSize.height();
    // A view without any size yet leaves the rectangle as it is, since clamping would reduce it to
    // nothing.
    if (viewWidth == 0 && viewHeight == 0)
        return rect;
    double x = rect.x();
    double y = rect.y();
    double w = rect.width();
    double h = rect.height();
    if (x < minOffset) {
        // Moving the left edge takes the same amount off the width, so the right edge stays put.
        // With an offset of 5, x = -6 and width 112 become x = 5 and width 101, both ending at
        // 106.
        w -= minOffset - x;
        x = minOffset;
    }
    if (y < minOffset) {
        h -= minOffset - y;
        y = minOffset;
    }
    if (viewHeight - y - h < minOffset)
        h = viewHeight - y - minOffset;
    // On the far side the width alone shrinks: in a view 400 wide, x = 350 with width 80 leaves
    // -30, so the width becomes 400 - 350 - 5 = 45.
    if (viewWidth - x - w < minOffset)
        w = std::max(0.0, viewWidth - x - minOffset);
    else if (w < 0)
        w = 0;
    // A rectangle wholly outside ends with a zero side, and cutHole skips it.
    if (h < 0)
        h = 0;
    return { x, y, w, h };
}

QList<QRectF> OverlayView::rectsToCut() const
{
    QList<QRectF> rects;
    for (const auto& [key, rect] : m_rects) {
        // Zero height has to be dropped before growing, which would otherwise make a hole 12 high
        // out of it.
        if (shouldHighlightRectForKey(key) && rect.height() != 0)
            rects.append(rect);
    }
    return rects;
}

QList<QRectF> OverlayView::holeRects() const
{
    QList<QRectF> holes;
    for (const QRectF& rect : rectsToCut())
        holes.append(
            safeRectWithRect(getBiggerRectFrom(rect, kShiftRadius), QSizeF(size()), defaultMinOffestFromBorder()));
    return holes;
}

void OverlayView::holesChanged()
{
    m_cache = QImage();
    update();
}

QImage OverlayView::dimmingImage() const
{
    const qreal ratio = devicePixelRatioF();
    const QList<QRectF> holes = holeRects();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The holes are compared as well as the size, because an overridden shouldHighlightRectForKey
    // or rectsToCut can change its answer without a call to holesChanged().
    if (!m_cache.isNull() && m_cache.size() == pixels && m_cachedHoles == holes)
        return m_cache;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size())), dimmingColor());
    painter.setPen(QPen(Qt::white, kFrameLineWidth));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is given with its origin at the bottom: in a view 100 high, a bottom edge at
    // 1.5 and a height of 98 put the top edge 0.5 below the view's top.
    painter.drawRect(
        Platform::CoordinateConversion::fromBottomUp(QRectF(1.5, 1.5, width() - 2.0, height() - 2.0), height()));
    // Cut after the dimming and the frame are drawn, since erasing affects just what is already in
    // the image.
    for (const QRectF& hole : holes)
        cutHole(painter, hole, ratio);
    // Copying a QImage that is still being painted on makes a deep copy; ending the painter first
    // lets the cache share the pixels.
    painter.end();
    m_cache = image;
    m_cachedHoles = holes;
    return image;
}

void OverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), dimmingImage());
}

void OverlayView::keyPressEvent(QKeyEvent* event)
{
    if (!m_shouldKeyEventsBeHandled) {
        // An ignored key event travels on to the parent widget.
        event->ignore();
        return;
    }
    const QString characters = Platform::KeyCodes::characters(*event);
    // Auto-repeat is left out so that a held key acts once. Such presses, and keys that give no
    // single character, are still accepted and go no further.
    if (characters.size() == 1 && !event->isAutoRepeat())
        keyPressedWithCharacter(characters.at(0).unicode());
    event->accept();
}

void OverlayView::keyPressedWithCharacter(char16_t character)
{
    switch (character) {
    case 13:
    case 27:
    case 32:
    case Platform::KeyCodes::RightArrowFunctionKey:
        // The delegate may hide and detach this view during the call, so nothing after it relies
        // on the view still being shown.
        if (m_delegate)
            m_delegate->overlayViewMustBeClosed(this);
        break;
    default:
        break;
    }
}

void OverlayView::wheelEvent(QWheelEvent* event)
{
    // Accepting the event keeps the views under the overlay from scrolling.
    event->accept();
}

bool OverlayView::focusNextPrevChild(bool)
{
    // Tab moves nowhere: the key reaches keyPressEvent like any other.
    return false;
}
