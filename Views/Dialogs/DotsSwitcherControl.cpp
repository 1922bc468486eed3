/*
 * Draws a strip of page dots with a hint and a close button, and turns left presses into page
 * changes reported to a delegate. layoutDots derives the strip and dot rectangles from the item
 * count and the control's size, and both painting and hit testing read the stored result. Setting
 * the item count only stores it, so layoutDots must follow for the strip to match. Presses change
 * the index before the delegate is called, so it can read the new one from the control;
 * setSelectedIndex does not call the delegate.
 */
#include "Views/Dialogs/DotsSwitcherControl.h"

#include "Platform/UI/CoordinateConversion.h"
#include "Views/Controls/ButtonWithTrackingArea.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Texts/MultitabOverlayVCLocalizable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCloseButtonInset = 10;
constexpr double kStripCornerRadius = 3;

// The assertion stops only builds that have assertions enabled. In others a null image is returned
// as it is.
Platform::Image requiredImage(const char* name)
{
    const Platform::Image image = Platform::Image::named(QString::fromLatin1(name));
    // The dots and the close button are the program's own resources.
    Q_ASSERT(!image.isNull());
    return image;
}

Platform::AttributedString hintText()
{
    Platform::TextAttributes attributes;
    attributes.font = FontsFactory::fontWithName(FontName::helvetica, 15);
    attributes.foregroundColor = Platform::Color::white();
    Platform::ParagraphStyle paragraph;
    paragraph.alignment = Platform::TextAlignment::Left;
    paragraph.lineBreakMode = Platform::LineBreakMode::TruncatingTail;
    attributes.paragraphStyle = paragraph;
    return Platform::AttributedString(MultitabOverlayVCLocalizable::switchSlidesHint(), attributes);
}

} // namespace

DotsSwitcherControl::DotsSwitcherControl(QWidget* parent)
    : QWidget(parent)
    , m_blueImage(requiredImage("overlay_btn_dot_blue"))
    , m_grayImage(requiredImage("overlay_btn_dot_gray"))
{
    // Keeps Qt from filling a background, since the control covers the whole overlay and paints
    // only the strip and the corner.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    const Platform::Image close = requiredImage("overlay_btn_closehint");
    m_closeButton = new ButtonWithTrackingArea(this);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFlat(true);
    m_closeButton->setImagePosition(Platform::Button::ImagePosition::ImageOnly);
    m_closeButton->setImage(close);
    m_closeButton->setMainImage(close);
    m_closeButton->setHoveredImage(requiredImage("overlay_btn_closehint_hover"));
    m_closeButton->setAlternateImage(requiredImage("overlay_btn_closehint_click"));
    m_closeButton->setTrackingEnabled(true);
    // Fixed before the placement at the end of the constructor, which reads the button's width.
    m_closeButton->setFixedSize(close.size().toSize());
    // Set explicitly because a child widget otherwise shows its parent's cursor.
    m_closeButton->setCursor(Qt::ArrowCursor);
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(m_closeButton, UIAccessibilityID::buttonCloseOverlay());
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeButtonSelector(); });

    m_hintLabel = new AttributedTextField(this);
    m_hintLabel->setAttributedStringValue(hintText());
    placeCloseButtonAndHint();
}

// There is one gap fewer than there are dots: four dots take 3 * 8 + 4 * 12 + 10 + 10 = 92.
double DotsSwitcherControl::stripWidth() const
{
    const int n = m_subItemsCount;
    return (n - 1) * m_distanceBetweenPoints + n * m_pointSize.width() + m_pointsEdgeInset.left()
        + m_pointsEdgeInset.right();
}

double DotsSwitcherControl::labelMaximumWidth() const
{
    // With four dots in a control 800 wide this is 400 - (46 + 20) = 334. The hint starts at 10
    // and so ends by 344, 10 short of the strip at 354.
    return width() * 0.5 - (stripWidth() * 0.5 + 2 * kLabelDefaultOffset);
}

void DotsSwitcherControl::layoutDots()
{
    const double w = stripWidth();
    // Rounded down so the strip starts on a whole point: 801 wide with a strip of 92 gives 354,
    // not 354.5.
    const double x0 = std::floor((width() - w) * 0.5);
    const double stripHeight = m_pointsEdgeInset.top() + m_pointsEdgeInset.bottom() + m_pointSize.height();
    // The strip sits on the bottom edge, the dots its bottom inset above it.
    m_progressRect = Platform::CoordinateConversion::fromBottomUp(QRectF(x0, 0, w, stripHeight), height());
    QList<QRectF> dots;
    // The rectangles are built upwards from the bottom edge and then flipped with the current
    // height, so a change of height also needs a new layout. With the strip at 354, dot 1 starts
    // at 354 + 10 + 20 = 384.
    for (int i = 0; i < m_subItemsCount; ++i) {
        const QRectF dot(x0 + m_pointsEdgeInset.left() + i * (m_pointSize.width() + m_distanceBetweenPoints),
            m_pointsEdgeInset.bottom(), m_pointSize.width(), m_pointSize.height());
        dots.append(Platform::CoordinateConversion::fromBottomUp(dot, height()));
    }
    m_dotsPathsRectsArray = dots;
    placeCloseButtonAndHint();
}

void DotsSwitcherControl::placeCloseButtonAndHint()
{
    m_closeButton->move(int(width() - m_closeButton->width() - kCloseButtonInset), int(kCloseButtonInset));
    const QSize hint = m_hintLabel->sizeHint();
    // The hint takes its natural width unless the strip leaves less room. In a control 100 wide
    // with four dots the limit is 50 - 66 = -16, and the width becomes 0.
    const int labelWidth = std::max(0, std::min(hint.width(), int(std::floor(labelMaximumWidth()))));
    m_hintLabel->setGeometry(
        int(kLabelDefaultOffset), int(height() - kLabelDefaultOffset - hint.height()), labelWidth, hint.height());
}

void DotsSwitcherControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutDots();
}

void DotsSwitcherControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both are unset until the first layout, and then only the corner is painted.
    if (m_progressRect && m_dotsPathsRectsArray) {
        QPainterPath strip;
        strip.addRoundedRect(*m_progressRect, kStripCornerRadius, kStripCornerRadius);
        painter.fillPath(strip, Qt::white);
        for (qsizetype i = 0; i < m_dotsPathsRectsArray->size(); ++i)
            (i == m_selectedIndex ? m_blueImage : m_grayImage).draw(painter, m_dotsPathsRectsArray->at(i));
    }
    // The white corner behind the close button: a quarter of a circle.
    const double radius = kCornerCircleDiameter / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The centre lies on the control's top right corner, so clipping leaves one quarter visible,
    // with a radius of 65.
    painter.drawEllipse(QPointF(width(), 0), radius, radius);
}

void DotsSwitcherControl::mousePressEvent(QMouseEvent* event)
{
    // Accepted for each button, so that the press does not travel on to the parent widget.
    event->accept();
    if (event->button() != Qt::LeftButton || !m_progressRect)
        return;
    const QPointF point = event->position();
    // Tested before the strip, because a press on the hint would otherwise count as one outside it
    // and move to the next page.
    if (m_hintLabel->geometry().contains(point.toPoint()))
        return;
    if (!m_progressRect->contains(point)) {
        selectNextOrFinish();
        return;
    }
    // Each dot owns a band of its width and half the gap on both sides, 20 in all. A press 27
    // right of the strip's edge gives 27 - 10 + 4 = 21, and 21 / 20 rounds down to dot 1, although
    // that dot is drawn from 30.
    const double band = m_distanceBetweenPoints + m_pointSize.width();
    const double offset = point.x() - m_progressRect->x() - m_pointsEdgeInset.left() + 0.5 * m_distanceBetweenPoints;
    // The clamp gives the strip's end insets to the first and last dots: a press at its very left
    // gives -6 / 20, rounded down to -1 and raised to 0. The upper bound is kept at 0 or more
    // because std::clamp needs ordered bounds.
    const int index = std::clamp(int(std::floor(offset / band)), 0, std::max(0, m_subItemsCount - 1));
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    if (m_delegate)
        m_delegate->dotsSwitcherDidChangeSelectedIndex(this);
}

void DotsSwitcherControl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// On the last page the index stays as it is and the delegate decides what follows. With no items,
// the first call already takes that branch.
void DotsSwitcherControl::selectNextOrFinish()
{
    if (m_selectedIndex < m_subItemsCount - 1) {
        ++m_selectedIndex;
        if (m_delegate)
            m_delegate->dotsSwitcherDidChangeSelectedIndex(this);
    } else if (m_delegate) {
        m_delegate->dotsSwitcherDidRequestNextAfterLast(this);
    }
}

void DotsSwitcherControl::closeButtonSelector()
{
    if (m_delegate)
        m_delegate->dotsSwitcherDidPressClose(this);
}
