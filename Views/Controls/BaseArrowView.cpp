/*
 * Paints an arrow from values it asks of virtual methods, so a subclass changes the line by
 * overriding the points and leaves paintEvent alone. The size hint follows intrinsicContentSize,
 * which in turn rests on imageSize.
 */
#include "Views/Controls/BaseArrowView.h"

#include "Platform/UI/Image.h"
#include "Views/Controls/NSViewDrawArrowWithStratchableImage.h"

#include <QPainter>

#include <cmath>

BaseArrowView::BaseArrowView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QSizeF BaseArrowView::imageSize() const
{
    // Filled by the first call or by setImageSize, then kept. The (20, 20) fallback is kept too,
    // so an image that turns up later is not measured.
    if (!m_imageSize) {
        const Platform::Image image = Platform::Image::named(imageName());
        m_imageSize = image.isNull() ? QSizeF(20, 20) : image.size();
    }
    return *m_imageSize;
}

QPointF BaseArrowView::startPoint() const
{
    return { 0, 0 };
}

QPointF BaseArrowView::endPoint() const
{
    return { double(width()), double(height()) };
}

QSizeF BaseArrowView::intrinsicContentSize() const
{
    const double side = imageSize().width();
    return { side, side };
}

QSize BaseArrowView::sizeHint() const
{
    const QSizeF size = intrinsicContentSize();
    // Rounded up so the hint never falls below the natural size: 30.2 becomes 31.
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

void BaseArrowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Flips the y axis first, so that (0, 0) from startPoint means the lower left corner.
    NSViewDrawArrowWithStratchableImage::bottomUp(painter, height());
    NSViewDrawArrowWithStratchableImage::drawArrowWithStratchableImageName(
        painter, imageName(), startPoint(), endPoint());
}
