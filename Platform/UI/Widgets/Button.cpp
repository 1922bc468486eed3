/*
 * Paints a push button entirely by itself, without Qt's style. QPushButton keeps the plain text
 * and the pressed and checked states, while the attributed titles and images held here are what is
 * drawn. On painting, showsAlternate picks the set, imageFrame divides the bounds between image
 * and title, and the cell draws both. Size hints measure the normal title and image only, so
 * setters of the alternate ones repaint without asking for a new layout.
 */
#include "Platform/UI/Widgets/Button.h"

#include <QFocusEvent>
#include <QKeySequence>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Platform {

// A cell exists from the start and setCell replaces null with a plain one, so painting uses m_cell
// without a check.
Button::Button(QWidget* parent)
    : QPushButton(parent)
    , m_cell(std::make_unique<ButtonCell>())
{
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
}

Button::~Button() = default;

// Replaces the alternate title too, so one that differs has to be set after this call. The font is
// taken as it is now; a later change of the button's font reaches the title only when it is set
// again.
void Button::setTitle(const QString& title)
{
    setTextWithoutMnemonic(title);
    ParagraphStyle paragraph;
    paragraph.alignment = TextAlignment::Center;
    paragraph.lineBreakMode = LineBreakMode::Clipping;
    TextAttributes attributes;
    attributes.font = font();
    attributes.paragraphStyle = paragraph;
    m_attributedTitle = AttributedString(title, attributes);
    m_attributedAlternateTitle = m_attributedTitle;
    updateGeometry();
    update();
}

// Leaves the alternate title alone: a pressed button goes on showing the earlier one until that is
// set as well.
void Button::setAttributedTitle(const AttributedString& title)
{
    setTextWithoutMnemonic(title.string());
    m_attributedTitle = title;
    updateGeometry();
    update();
}

// The order matters: setText binds the shortcut it finds in the text each time, so it can be
// cleared only afterwards.
void Button::setTextWithoutMnemonic(const QString& title)
{
    setText(title);
    // The button draws its title itself, every "&" as it is: a name with
    // one ("Bolt & Nut") binds no key.
    setShortcut(QKeySequence());
}

void Button::setAttributedAlternateTitle(const AttributedString& title)
{
    m_attributedAlternateTitle = title;
    update();
}

void Button::setImage(const Image& image)
{
    m_image = image;
    updateGeometry();
    update();
}

void Button::setAlternateImage(const Image& image)
{
    m_alternateImage = image;
    update();
}

void Button::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    updateGeometry();
    update();
}

// A checkable button is checked for StateOn alone; mixed counts as unchecked and so shows the
// normal title and image.
void Button::setState(int state)
{
    m_state = state;
    if (isCheckable())
        setChecked(state == StateOn);
    update();
}

void Button::setAlphaValue(double alpha)
{
    m_alphaValue = alpha;
    update();
}

void Button::setCell(std::unique_ptr<ButtonCell> cell)
{
    m_cell = cell ? std::move(cell) : std::make_unique<ButtonCell>();
    update();
}

// Asks Qt's checked state rather than m_state, so a button that is not checkable shows its
// alternate form only while pressed, even in StateOn.
bool Button::showsAlternate() const
{
    return isDown() || (isCheckable() && isChecked());
}

// Looks the title up among the last two measured, enough for a title and its alternate. With A and
// B stored, measuring C drops A, the older one.
QSizeF Button::sizeOfTitle(const AttributedString& title) const
{
    for (const MeasuredTitle& measured : std::as_const(m_measuredTitles)) {
        if (measured.title == title)
            return measured.size;
    }
    if (m_measuredTitles.size() >= 2)
        m_measuredTitles.removeFirst();
    m_measuredTitles.append({ title, title.size() });
    return m_measuredTitles.last().size;
}

// For a title of 60 by 16 and an image of 20 by 20, ImageLeft gives 80 by 20, ImageAbove 60 by 36
// and ImageOverlaps 60 by 20. Fractions are rounded up so that the title is not cut.
QSize Button::sizeHint() const
{
    const QSizeF title = sizeOfTitle(m_attributedTitle);
    const QSizeF image = m_image.isNull() ? QSizeF() : m_image.size();
    // The image takes its room beside, above or below the title, as the
    // drawing lays them out.
    QSizeF size = title;
    switch (m_imagePosition) {
    case ImagePosition::NoImage:
        break;
    case ImagePosition::ImageOnly:
        size = image;
        break;
    case ImagePosition::ImageOverlaps:
        size = title.expandedTo(image);
        break;
    case ImagePosition::ImageLeft:
    case ImagePosition::ImageLeading:
    case ImagePosition::ImageRight:
    case ImagePosition::ImageTrailing:
        size = QSizeF(title.width() + image.width(), std::max(title.height(), image.height()));
        break;
    case ImagePosition::ImageAbove:
    case ImagePosition::ImageBelow:
        size = QSizeF(std::max(title.width(), image.width()), title.height() + image.height());
        break;
    }
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}

QSize Button::minimumSizeHint() const
{
    return sizeHint();
}

// Expects titleFrame to hold the whole bounds and cuts the image's strip off it. In a button of
// 100 by 30 with a 20 by 20 image at the left, the image lands at (0, 5) and the title keeps x 20
// to 100. The bounds are a QRectF, whose right edge is left plus width, unlike QRect's.
QRectF Button::imageFrame(const Image& image, QRectF& titleFrame) const
{
    const QRectF bounds = rect();
    const QSizeF size = image.size();
    auto centred = [&](const QRectF& area) {
        return QRectF(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
            size.width(), size.height());
    };
    switch (m_imagePosition) {
    case ImagePosition::NoImage:
        // An empty frame makes paintEvent skip the image, and the title keeps the full bounds.
        return {};
    case ImagePosition::ImageOnly:
        // An empty title frame is not valid, so paintEvent draws no title unless
        // titleRectForBounds answers another rectangle.
        titleFrame = QRectF();
        return image.capInsets().isNull() ? centred(bounds) : bounds;
    case ImagePosition::ImageOverlaps:
        // A sliced background fills the button; any other image is centred.
        return image.capInsets().isNull() ? centred(bounds) : bounds;
    case ImagePosition::ImageLeft:
    case ImagePosition::ImageLeading: {
        const QRectF area(bounds.left(), bounds.top(), size.width(), bounds.height());
        titleFrame.setLeft(area.right());
        return centred(area);
    }
    case ImagePosition::ImageRight:
    case ImagePosition::ImageTrailing: {
        const QRectF area(bounds.right() - size.width(), bounds.top(), size.width(), bounds.height());
        titleFrame.setRight(area.left());
        return centred(area);
    }
    case ImagePosition::ImageAbove: {
        const QRectF area(bounds.left(), bounds.top(), bounds.width(), size.height());
        titleFrame.setTop(area.bottom());
        return centred(area);
    }
    case ImagePosition::ImageBelow: {
        const QRectF area(bounds.left(), bounds.bottom() - size.height(), bounds.width(), size.height());
        titleFrame.setBottom(area.top());
        return centred(area);
    }
    }
    return {};
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_alphaValue);
    const bool alternate = showsAlternate();
    // A missing alternate image falls back to the normal one. The titles have no such fallback: an
    // empty alternate title shows no text while pressed or on.
    const Image& image = alternate && !m_alternateImage.isNull() ? m_alternateImage : m_image;
    QRectF titleFrame = rect();
    if (!image.isNull()) {
        const QRectF frame = imageFrame(image, titleFrame);
        if (!frame.isEmpty())
            m_cell->drawImage(painter, image, frame, this);
    }
    const AttributedString& shown = alternate ? m_attributedAlternateTitle : m_attributedTitle;
    titleFrame = titleRectForBounds(titleFrame);
    if (!shown.isEmpty() && titleFrame.isValid()) {
        const double height = sizeOfTitle(shown).height();
        // Centres the title vertically only: 16 high in a frame of 30, it starts 7 down. The full
        // width is passed on, since the horizontal place comes from the title's paragraph
        // alignment.
        const QRectF line(
            titleFrame.left(), titleFrame.top() + (titleFrame.height() - height) / 2, titleFrame.width(), height);
        m_cell->drawTitle(painter, shown, line, this);
    }
    // Keyboard focus shows as a ring; a click gives none.
    if (m_keyboardFocus && hasFocus()) {
        // The ring stays fully opaque however faint alphaValue makes the image and title.
        painter.setOpacity(1.0);
        painter.setPen(QPen(QColor(70, 141, 214, 150), 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and reaches 1 to each side of its path, so an inset of 1 keeps the
        // ring inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

// Only Tab and Shift+Tab count as keyboard focus; focus that returns because the window became
// active again shows no ring.
void Button::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QPushButton::focusInEvent(event);
}

void Button::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus = false;
    QPushButton::focusOutEvent(event);
}

} // namespace Platform
