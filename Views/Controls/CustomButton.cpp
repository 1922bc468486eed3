#include "Views/Controls/CustomButton.h"

#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

CustomButton::CustomButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    setAttribute(Qt::WA_Hover);
}

std::shared_ptr<const CustomButtonStyleModifier> CustomButton::styleModifier() const
{
    return std::make_shared<CompoundCustomButtonStyleModifier>();
}

void CustomButton::awakeFromNib()
{
    m_isLoaded = true;
    m_style->font = font();
    m_style->alignment = m_alignment;
    m_style->image = m_image;
    m_style->alternateImage = m_alternateImage;
    m_style->lineBreakMode = m_lineBreakMode;
    const auto modifier = styleModifier();
    if (modifier)
        applyModifier(*modifier);
}

void CustomButton::applyModifier(const CustomButtonStyleModifier& modifier)
{
    modifier.modify(*m_style);
    m_style->apply(*m_normalMarkup, *m_alternateMarkup);
    update();
}

void CustomButton::update()
{
    if (!m_isLoaded)
        return;
    // A title is shown as typed, whatever characters it holds.
    const QString escaped = MarkupTextBridge::prepareString(title());
    m_attributedTitle = m_normalMarkup->convertString(escaped);
    m_attributedAlternateTitle = m_alternateMarkup->convertString(escaped);
    m_image = m_style->image;
    m_alternateImage = m_style->alternateImage;
    m_alphaValue = isEnabled() ? 1.0 : m_style->alphaValueForDisabledState;
    m_cellBackgroundStyle = m_style->backgroundStyle;
    m_intrinsicContentSizeCached.reset();
    updateGeometry();
    QWidget::update();
}

void CustomButton::setTitle(const QString& title)
{
    setText(title);
    update();
}

void CustomButton::setEnabled(bool enabled)
{
    m_clickEnabled = enabled;
    update();
}

QSizeF CustomButton::contentSize(const QSizeF& titleSize, const std::optional<QSizeF>& imageSize,
    ImagePosition position, const CustomButtonStyle& style)
{
    double width = titleSize.width() + TitleWidthAllowance + style.headIndent + style.tailIndent;
    double height = titleSize.height();
    if (imageSize && position != ImagePosition::NoImage) {
        const double iw = imageSize->width();
        const double ih = imageSize->height();
        switch (position) {
        case ImagePosition::NoImage:
            break;
        case ImagePosition::ImageOnly:
            width = iw;
            height = ih;
            break;
        case ImagePosition::ImageBelow:
        case ImagePosition::ImageAbove:
            width = std::max(width, iw);
            height = titleSize.height() + ih;
            break;
        case ImagePosition::ImageOverlaps:
            width = std::max(width, iw);
            height = std::max(titleSize.height(), ih);
            break;
        case ImagePosition::ImageLeft:
        case ImagePosition::ImageRight:
        case ImagePosition::ImageLeading:
        case ImagePosition::ImageTrailing:
            width += iw;
            height = std::max(titleSize.height(), ih);
            break;
        }
    }
    width += style.horizontalContentSizeIncrease;
    if (style.minContentWidth && width < *style.minContentWidth)
        width = *style.minContentWidth;
    return { std::ceil(width), std::ceil(height) };
}

QSizeF CustomButton::computeIntrinsicContentSize() const
{
    const Platform::AttributedString& shown = m_isLoaded ? m_attributedTitle : Platform::AttributedString(title());
    std::optional<QSizeF> imageSize;
    if (!m_image.isNull())
        imageSize = m_image.size();
    return contentSize(shown.size(), imageSize, m_imagePosition, *m_style);
}

QSizeF CustomButton::intrinsicContentSize() const
{
    if (!m_intrinsicContentSizeCached)
        m_intrinsicContentSizeCached = computeIntrinsicContentSize();
    return *m_intrinsicContentSizeCached;
}

QSize CustomButton::sizeHint() const
{
    const QSizeF size = intrinsicContentSize();
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

QSize CustomButton::minimumSizeHint() const
{
    return sizeHint();
}

bool CustomButton::showsAlternate() const
{
    return isDown() || (isCheckable() && isChecked());
}

void CustomButton::paintImage(QPainter& painter, const Platform::Image& image, QRectF& titleRect) const
{
    const QRectF bounds = rect();
    const QSizeF size = image.size();
    auto centred = [&](const QRectF& area) {
        return QRectF(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
            size.width(), size.height());
    };
    switch (m_imagePosition) {
    case ImagePosition::NoImage:
        return;
    case ImagePosition::ImageOnly:
        image.draw(painter, image.capInsets().isNull() ? centred(bounds) : bounds);
        titleRect = QRectF();
        return;
    case ImagePosition::ImageOverlaps:
        // A sliced background fills the button; any other image is centred.
        image.draw(painter, image.capInsets().isNull() ? centred(bounds) : bounds);
        return;
    case ImagePosition::ImageLeft:
    case ImagePosition::ImageLeading: {
        const QRectF area(bounds.left(), bounds.top(), size.width(), bounds.height());
        image.draw(painter, centred(area));
        titleRect.setLeft(area.right());
        return;
    }
    case ImagePosition::ImageRight:
    case ImagePosition::ImageTrailing: {
        const QRectF area(bounds.right() - size.width(), bounds.top(), size.width(), bounds.height());
        image.draw(painter, centred(area));
        titleRect.setRight(area.left());
        return;
    }
    case ImagePosition::ImageAbove: {
        const QRectF area(bounds.left(), bounds.top(), bounds.width(), size.height());
        image.draw(painter, centred(area));
        titleRect.setTop(area.bottom());
        return;
    }
    case ImagePosition::ImageBelow: {
        const QRectF area(bounds.left(), bounds.bottom() - size.height(), bounds.width(), size.height());
        image.draw(painter, centred(area));
        titleRect.setBottom(area.top());
        return;
    }
    }
}

void CustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_alphaValue);
    const bool alternate = showsAlternate();
    const Platform::Image& image = alternate && !m_alternateImage.isNull() ? m_alternateImage : m_image;
    QRectF titleRect = rect();
    if (!image.isNull())
        paintImage(painter, image, titleRect);

    const Platform::AttributedString shown = m_isLoaded ? (alternate ? m_attributedAlternateTitle : m_attributedTitle)
                                                        : Platform::AttributedString(title());
    if (!shown.isEmpty() && titleRect.isValid()) {
        // The title's own extra allowance is shared by both sides; its
        // height is centred.
        const double height = shown.size().height();
        QRectF line(titleRect.left() + TitleWidthAllowance / 2, titleRect.top() + (titleRect.height() - height) / 2,
            titleRect.width() - TitleWidthAllowance, height);
        shown.draw(painter, line);
    }
    if (m_keyboardFocus && hasFocus()) {
        painter.setOpacity(1.0);
        QPen pen(QColor(70, 141, 214, 150), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void CustomButton::mousePressEvent(QMouseEvent* event)
{
    if (m_clickEnabled)
        QPushButton::mousePressEvent(event);
    else
        event->accept();
}

void CustomButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_clickEnabled)
        QPushButton::mouseReleaseEvent(event);
    else
        event->accept();
}

void CustomButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_clickEnabled)
        QPushButton::mouseDoubleClickEvent(event);
    else
        event->accept();
}

void CustomButton::keyPressEvent(QKeyEvent* event)
{
    if (m_clickEnabled)
        QPushButton::keyPressEvent(event);
    else
        event->accept();
}

void CustomButton::keyReleaseEvent(QKeyEvent* event)
{
    if (m_clickEnabled)
        QPushButton::keyReleaseEvent(event);
    else
        event->accept();
}

void CustomButton::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QPushButton::focusInEvent(event);
}

void CustomButton::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QPushButton::focusOutEvent(event);
}
