/*
 * Shows a text through a child label that either fills the view with an elided text or is as wide
 * as the full text and slides behind the view's edges. Entering starts a one-shot delay, whose end
 * calls startAnimationWithText(); a repeating timer then drives tick(). Leaving, resizing, reuse
 * or a new text goes through stopAnimation(), which brings back the elided state. m_text holds the
 * full text throughout, whatever the label shows.
 */
#include "Views/Controls/UMTickerScrollView.h"

#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QEnterEvent>
#include <QWheelEvent>

#include <cmath>

namespace {

// The padding a text field's cell keeps beside its text.
constexpr double CellPadding = 4;

} // namespace

UMTickerScrollView::UMTickerScrollView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    auto* label = new QLabel(this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The label covers the view, so without this it would be the target of the mouse events meant
    // for the view.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setGeometry(rect());
    label->setFont(FontsFactory::systemFontOfSize(11));
    m_textLabel = label;
    setMouseTracking(true);
}

UMTickerScrollView::~UMTickerScrollView()
{
    // The timers run on the shared clock, so they are stopped along with the view; the QPointer in
    // their callbacks covers a call that still arrives.
    if (m_scrollTimer)
        m_scrollTimer->invalidate();
    if (m_delayedStart)
        m_delayedStart->invalidate();
}

Platform::Color UMTickerScrollView::textColor()
{
    return NSColorExtra::properColorWithRed(156 / 255.0f, 158 / 255.0f, 164 / 255.0f, 1.0f);
}

void UMTickerScrollView::setTextLabel(QLabel* label)
{
    m_textLabel = label;
}

void UMTickerScrollView::setStringValue(const QString& text)
{
    m_text = text;
    if (m_textLabel) {
        m_textLabel->setFont(FontsFactory::systemFontOfSize(11));
        QPalette palette = m_textLabel->palette();
        palette.setColor(QPalette::WindowText, textColor().toQColor());
        m_textLabel->setPalette(palette);
    }
    updateTextLabelSize();
    // Comes last because it replaces the full-width label set up just before with the elided one
    // at rest.
    stopAnimation();
}

void UMTickerScrollView::setTextColor(const Platform::Color& color)
{
    m_color = color;
    if (!m_textLabel)
        return;
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, color.toQColor());
    m_textLabel->setPalette(palette);
}

double UMTickerScrollView::textWidth() const
{
    if (!m_textLabel)
        return 0;
    // Measures m_text and not the label's text, which may be elided; rounding up keeps the last
    // glyph from being cut.
    return std::ceil(m_textLabel->fontMetrics().horizontalAdvance(m_text) + CellPadding);
}

void UMTickerScrollView::updateTextLabelSize()
{
    if (!m_textLabel)
        return;
    m_textLabel->setText(m_text);
    m_textLabel->resize(int(textWidth()), height());
}

void UMTickerScrollView::setInitialPosition()
{
    scrollTo(0);
}

void UMTickerScrollView::scrollTo(double x)
{
    m_scrollX = x;
    // Scrolling right means moving the label left: an x of 20 puts it at -20, and an x of -2
    // leaves a gap of two points before the text.
    if (m_textLabel)
        m_textLabel->move(int(std::lround(-x)), 0);
}

void UMTickerScrollView::showTruncated()
{
    if (!m_textLabel)
        return;
    m_textLabel->setGeometry(rect());
    const Platform::ParagraphStyle paragraph { Platform::TextAlignment::Left, m_lineBreakMode };
    // A view narrower than the padding would give a negative room, so it is held at zero.
    const int room = std::max(0, width() - int(CellPadding));
    const Qt::TextElideMode elide = paragraph.elideMode();
    m_textLabel->setText(elide == Qt::ElideNone ? m_text : m_textLabel->fontMetrics().elidedText(m_text, elide, room));
}

void UMTickerScrollView::createTrackingArea()
{
    if (NSViewIsMouseOver::isMouseOverView(*this))
        mouseEntered(nullptr);
    else
        mouseExited(nullptr);
}

void UMTickerScrollView::updateTrackingAreas()
{
    // Stops first, so a scroll under way starts over: if the pointer is still on the view,
    // createTrackingArea() begins a new delay.
    stopAnimation();
    createTrackingArea();
}

void UMTickerScrollView::prepareForReuse()
{
    updateTrackingAreas();
}

void UMTickerScrollView::mouseEntered(QEvent*)
{
    stopAnimation();
    // Cancels an earlier pending start, so repeated entries do not leave several of them waiting.
    if (m_delayedStart)
        m_delayedStart->invalidate();
    QPointer<UMTickerScrollView> self(this);
    const QString text = m_textLabel ? m_text : QString();
    m_delayedStart = Platform::Clock::shared()->after(StartDelay, [self, text] {
        if (self)
            self->startAnimationWithText(text);
    });
}

void UMTickerScrollView::mouseExited(QEvent*)
{
    stopAnimation();
    if (m_delayedStart)
        m_delayedStart->invalidate();
    m_delayedStart.reset();
}

void UMTickerScrollView::startAnimationWithText(const QString& text)
{
    setStringValue(text);
    // setStringValue() ends with the label elided and at the view's size; the full text and width
    // must be restored before beginAnimation() compares widths.
    updateTextLabelSize();
    beginAnimation();
}

void UMTickerScrollView::beginAnimation()
{
    if (!m_textLabel)
        return;
    // A text that fits needs no timer, so isAnimating() stays false.
    if (m_textLabel->width() <= width()) {
        m_textLabel->setGeometry(rect());
        return;
    }
    // Starts with the text's end in view. A label of 150 in a view of 100 starts at 50 and moves
    // towards 0.
    m_currentX = float(m_textLabel->width() - width());
    m_shiftForX = -1;
    QPointer<UMTickerScrollView> self(this);
    m_scrollTimer = Platform::Clock::shared()->scheduledTimer(float(TickInterval), true, [self] {
        if (self)
            self->tick();
    });
    m_scrollTimer->fire();
}

void UMTickerScrollView::tick()
{
    m_currentX += m_shiftForX;
    scrollTo(m_currentX);
    const double labelWidth = m_textLabel ? m_textLabel->width() : 0;
    // Turns round just past either end. With a label of 150 and a view of 100, x turns back at 52,
    // the first whole step where x - 1 + 100 exceeds 150, and turns forward again at -2, the first
    // below -1.
    if (m_currentX - 1 + width() > labelWidth)
        m_shiftForX = -1;
    else if (m_currentX < -1)
        m_shiftForX = 1;
}

void UMTickerScrollView::stopAnimation()
{
    // Ends the running scroll only; a pending delayed start is cancelled by mouseEntered() and
    // mouseExited().
    if (m_scrollTimer)
        m_scrollTimer->invalidate();
    m_scrollTimer.reset();
    scrollTo(0);
    showTruncated();
}

void UMTickerScrollView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both the elision and the turning points depend on the width, so the old state cannot be
    // kept.
    stopAnimation();
}

void UMTickerScrollView::enterEvent(QEnterEvent* event)
{
    // Only the key window's labels scroll.
    if (isActiveWindow())
        mouseEntered(event);
}

void UMTickerScrollView::leaveEvent(QEvent* event)
{
    mouseExited(event);
}

void UMTickerScrollView::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
