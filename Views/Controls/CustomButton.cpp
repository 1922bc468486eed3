/*
 * Draws a button from a style object and works out its size. Loading copies the widget's settings
 * into the style, runs the class's modifier over it and pushes the result into the two markup
 * bridges. From then on a change of title, style or enabled state ends in update(), which renders
 * both titles again and asks the layout to look at the size anew. The size is kept between calls
 * and dropped when something it depends on changes.
 */
#include "Views/Controls/CustomButton.h"

#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

CustomButton::CustomButton(QWidget* parent)
    : Platform::Button(parent)
{
    setImagePosition(ImagePosition::ImageOverlaps);
}

std::shared_ptr<const CustomButtonStyleModifier> CustomButton::styleModifier() const
{
    return std::make_shared<CompoundCustomButtonStyleModifier>();
}

void CustomButton::awakeFromNib()
{
    // Must come before applyModifier, whose call to update() does nothing on a button that is not
    // loaded.
    m_isLoaded = true;
    m_style->font = font();
    // Alignment and line breaking are read here once; setting them later does not reach the style.
    m_style->alignment = m_alignment;
    m_style->image = image();
    m_style->alternateImage = alternateImage();
    m_style->lineBreakMode = m_lineBreakMode;
    const auto modifier = styleModifier();
    // Without a modifier the bridges and titles are not refreshed here.
    if (modifier)
        applyModifier(*modifier);
}

void CustomButton::applyModifier(const CustomButtonStyleModifier& modifier)
{
    modifier.modify(*m_style);
    m_style->apply(*m_normalMarkup, *m_alternateMarkup);
    // A style change can alter the width while title and image stay equal, which the comparison in
    // update() would miss.
    m_intrinsicContentSizeCached.reset();
    update();
}

void CustomButton::update()
{
    if (!m_isLoaded)
        return;
    const Platform::AttributedString titleBefore = attributedTitle();
    const Platform::Image imageBefore = image();
    // A title is shown as typed, whatever characters it holds.
    const QString escaped = MarkupTextBridge::prepareString(title());
    setAttributedTitle(m_normalMarkup->convertString(escaped));
    setAttributedAlternateTitle(m_alternateMarkup->convertString(escaped));
    // The style owns the images: one set directly on the button after loading is replaced here at
    // the next refresh.
    setImage(m_style->image);
    setAlternateImage(m_style->alternateImage);
    setAlphaValue(isEnabled() ? 1.0 : m_style->alphaValueForDisabledState);
    if (cell())
        cell()->setBackgroundStyle(m_style->backgroundStyle);
    // The size is made of the title, the image and the style: a change of
    // the enabled state alone keeps it.
    if (!(attributedTitle() == titleBefore) || !(image() == imageBefore))
        m_intrinsicContentSizeCached.reset();
    updateGeometry();
    // Named in full because this class's update() hides the widget's and would call itself.
    QWidget::update();
}

void CustomButton::setTitle(const QString& title)
{
    if (!m_isLoaded) {
        Platform::Button::setTitle(title);
        return;
    }
    setTextWithoutMnemonic(title);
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
    // For a title 50.5 wide without indents this gives 54.5; a 16-wide image at the left makes it
    // 70.5, and a style increase of 10 makes it 80.5, returned as 81.
    double width = titleSize.width() + TitleWidthAllowance + style.headIndent + style.tailIndent;
    double height = titleSize.height();
    if (imageSize && position != ImagePosition::NoImage) {
        const double iw = imageSize->width();
        const double ih = imageSize->height();
        switch (position) {
        case ImagePosition::NoImage:
            break;
        case ImagePosition::ImageOnly:
            // The title, its allowance and the indents drop out here, but the style's increase and
            // minimum width below still apply.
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
    // The minimum is compared after the increase, so it bounds the whole width: 80.5 with a
    // minimum of 100 becomes 100.
    if (style.minContentWidth && width < *style.minContentWidth)
        width = *style.minContentWidth;
    return { std::ceil(width), std::ceil(height) };
}

QSizeF CustomButton::computeIntrinsicContentSize() const
{
    std::optional<QSizeF> imageSize;
    if (!image().isNull())
        imageSize = image().size();
    return contentSize(sizeOfTitle(attributedTitle()), imageSize, imagePosition(), *m_style);
}

QSizeF CustomButton::intrinsicContentSize() const
{
    // A new image position does not clear the kept size, so the position it was computed for is
    // checked as well.
    if (!m_intrinsicContentSizeCached || m_intrinsicContentSizePosition != imagePosition()) {
        m_intrinsicContentSizeCached = computeIntrinsicContentSize();
        m_intrinsicContentSizePosition = imagePosition();
    }
    return *m_intrinsicContentSizeCached;
}

QSize CustomButton::sizeHint() const
{
    const QSizeF size = intrinsicContentSize();
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

QSize CustomButton::minimumSizeHint() const
{
    // Equal to the size hint, so that a layout does not squeeze the button below its content.
    return sizeHint();
}

QRectF CustomButton::titleRectForBounds(const QRectF& rect) const
{
    // The title's fixed allowance is shared by both sides.
    return rect.adjusted(TitleWidthAllowance / 2, 0, -TitleWidthAllowance / 2, 0);
}

void CustomButton::mousePressEvent(QMouseEvent* event)
{
    // The widget stays enabled for Qt, so clicks still arrive while the button is off; accepting
    // them keeps them from passing on to the parent.
    if (m_clickEnabled)
        Platform::Button::mousePressEvent(event);
    else
        event->accept();
}

void CustomButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_clickEnabled)
        Platform::Button::mouseReleaseEvent(event);
    else
        event->accept();
}

void CustomButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_clickEnabled)
        Platform::Button::mouseDoubleClickEvent(event);
    else
        event->accept();
}

void CustomButton::keyPressEvent(QKeyEvent* event)
{
    if (m_clickEnabled)
        Platform::Button::keyPressEvent(event);
    else
        event->accept();
}

void CustomButton::keyReleaseEvent(QKeyEvent* event)
{
    if (m_clickEnabled)
        Platform::Button::keyReleaseEvent(event);
    else
        event->accept();
}
