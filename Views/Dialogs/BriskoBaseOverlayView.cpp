/*
 * Places a one-line shortcut hint beside the applications list and adds highlighted child
 * rectangles to the holes cut in the overlay. A rectangle set under the list's key moves and shows
 * the hint, while rectsToCut appends the geometry of the highlighted children to what the base
 * class returns. Child widgets get this view as event filter when they are added, so a later move,
 * resize, show or hide of a rectangle ends in holesChanged. The hint's offsets are stored, and a
 * resize recomputes its geometry from them.
 */
#include "Views/Dialogs/BriskoBaseOverlayView.h"

#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Texts/OverlayLocalizable.h"

#include <QChildEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The hint's style: white Helvetica Neue 15, "b" in the medium face at 17,
// one line cut at its tail.
const MarkupTextBridge& shortcutBridge()
{
    // Built on first use and then shared by every view, so the returned reference stays valid
    // after the call.
    static const std::shared_ptr<MarkupTextBridge> bridge = [] {
        auto made = std::make_shared<MarkupTextBridge>();
        Platform::ParagraphStyle paragraph;
        paragraph.lineBreakMode = Platform::LineBreakMode::TruncatingTail;
        paragraph.alignment = Platform::TextAlignment::Left;
        made->setParagraphStyle(paragraph, MarkupTextBridge::DefaultTag());
        made->setForegroundColor(Platform::Color::fromRgb(1, 1, 1, 1), MarkupTextBridge::DefaultTag());
        made->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 15), MarkupTextBridge::DefaultTag());
        made->setFont(FontsFactory::fontWithName(FontName::helveticaNeueMedium, 17), QStringLiteral("b"));
        return made;
    }();
    return *bridge;
}

} // namespace

BriskoBaseOverlayView::BriskoBaseOverlayView(QWidget* parent)
    : OverlayView(parent)
{
    awakeFromNib();
}

void BriskoBaseOverlayView::awakeFromNib()
{
    m_shortcutTextField = new AttributedTextField(this);
    m_shortcutTextField->setAttributedStringValue(shortcutBridge().convertString(OverlayLocalizable::cmdShortcut()));
    // Hidden until setRect finds a stored rectangle for the list, since the starting offsets place
    // it beside nothing.
    m_shortcutTextField->hide();
    placeShortcutLabel();
}

void BriskoBaseOverlayView::setRect(const QRectF& rect, const QString& key)
{
    // The base call comes before the lookup below, which reads the stored rectangle and not the
    // argument. When none is stored, the hint is hidden.
    OverlayView::setRect(rect, key);
    if (key != appsListViewKey() || !m_shortcutTextField)
        return;
    const std::optional<QRectF> list = storedRectForKey(appsListViewKey());
    if (!list) {
        m_shortcutTextField->hide();
        return;
    }
    // 3 points above the list's top edge, 45 points right of its right one.
    m_shortcutTop = list->y() - 3;
    // A list at x 20 and y 60 that is 200 wide gives a leading offset of 265 and a top of 57.
    m_shortcutLeading = list->x() + list->width() + 45;
    placeShortcutLabel();
    m_shortcutTextField->show();
}

void BriskoBaseOverlayView::placeShortcutLabel()
{
    if (!m_shortcutTextField)
        return;
    const int left = int(std::lround(m_shortcutLeading));
    // In a view 800 wide, a leading offset of 265 leaves 700 - 265 = 435. The lower bound gives
    // width 0 when the hint would start past its right limit.
    const int width = std::max(0, int(std::lround(this->width() - kShortcutTrailing)) - left);
    m_shortcutTextField->setGeometry(
        left, int(std::lround(m_shortcutTop)), width, m_shortcutTextField->sizeHint().height());
}

bool BriskoBaseOverlayView::shouldHighlightRectForKey(const QString& key) const
{
    return key != appsListViewKey() && OverlayView::shouldHighlightRectForKey(key);
}

QList<QRectF> BriskoBaseOverlayView::rectsToCut() const
{
    QList<QRectF> rects = OverlayView::rectsToCut();
    // A direct child's geometry is already in this view's coordinates, so it needs no mapping.
    for (QObject* child : children()) {
        const auto* rectangle = qobject_cast<HightlightRectangleOverlayView*>(child);
        if (rectangle && rectangle->highlight())
            rects.append(QRectF(rectangle->geometry()));
    }
    return rects;
}

void BriskoBaseOverlayView::resizeEvent(QResizeEvent* event)
{
    OverlayView::resizeEvent(event);
    placeShortcutLabel();
}

// A child may still be under construction when its added event arrives, so its final class cannot
// be tested here. Each added widget gets the filter, and eventFilter checks the class later.
void BriskoBaseOverlayView::childEvent(QChildEvent* event)
{
    OverlayView::childEvent(event);
    // A highlight that moves moves its hole.
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    if (event->added() || event->removed())
        holesChanged();
}

bool BriskoBaseOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    if (qobject_cast<HightlightRectangleOverlayView*>(watched)) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            holesChanged();
            break;
        default:
            break;
        }
    }
    // The filter only observes: the event still goes on to the base class.
    return OverlayView::eventFilter(watched, event);
}
