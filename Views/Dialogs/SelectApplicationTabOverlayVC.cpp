/*
 * Builds a slide that frames the applications list and points an arrow at it from an invitation
 * text on its right. The parts are created once, in the constructor; resetOverlayKeyFrames() then
 * derives their positions from the list's current place on screen, each step using the result of
 * the one before.
 */
#include "Views/Dialogs/SelectApplicationTabOverlayVC.h"

#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/OverlayPointingArrowView.h"
#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Texts/OverlayLocalizable.h"

#include <QAbstractScrollArea>

#include <cmath>

namespace {

constexpr double kArrowLength = 90;
constexpr double kArrowGap = 16;

} // namespace

// The other parts are built on m_overlayView, so it must stay declared ahead of them.
SelectApplicationTabOverlayVC::SelectApplicationTabOverlayVC()
    : m_overlayView(OverlaySlideParts::makeSlideView())
    , m_tableHighlightAreaView(OverlaySlideParts::makeHighlight(m_overlayView))
    , m_arrow(OverlaySlideParts::makeArrow(m_overlayView))
    , m_selectApplicationTextField(OverlaySlideParts::makeText(m_overlayView, 20))
{
    view();
}

OverlayView* SelectApplicationTabOverlayVC::viewFactoryMethod()
{
    return m_overlayView;
}

// The search starts with the view itself and gives null for a null view or when no ancestor
// scrolls.
QWidget* SelectApplicationTabOverlayVC::enclosingScrollView(QWidget* view)
{
    for (QWidget* candidate = view; candidate; candidate = candidate->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea*>(candidate))
            return candidate;
    }
    return nullptr;
}

void SelectApplicationTabOverlayVC::resetOverlayKeyFrames()
{
    BriskoBaseOverlayVC::resetOverlayKeyFrames();
    QWidget* scrollView = enclosingScrollView(m_appsListTable);
    if (!scrollView)
        return;
    // Goes through global coordinates, so the list and the overlay need no common parent.
    const QPointF origin = m_overlayView->mapFromGlobal(scrollView->mapToGlobal(QPointF(0, 0)));
    const QRectF list = OverlayView::safeRectWithRect(QRectF(origin, QSizeF(scrollView->size())),
        QSizeF(m_overlayView->size()), OverlayView::kDefaultMinOffsetFromBorder);
    // Must precede reading the geometry below, from which arrow and text are placed.
    m_tableHighlightAreaView->setConstrainedFrame(list);
    m_selectApplicationTextField->setStringValue(OverlayLocalizable::selectApplicationTitle());
    m_selectApplicationTextField->applyLineSpacing(kTextLineSpacing);

    // The invitation beside the list, an arrow pointing back at it.
    const QRectF hole(m_tableHighlightAreaView->geometry());
    // Sized before its height is used for centring.
    OverlaySlideParts::sizeToFit(m_selectApplicationTextField);
    const double middle = std::round(hole.center().y());
    const QPointF head(hole.right() + kArrowGap, middle);
    // With the hole's right edge at 300 and middle at 200, the head is at x 316 and the tail at
    // 406; a text 40 high gets its top at 180.
    m_arrow->pointFrom(head + QPointF(kArrowLength, 0), head);
    m_selectApplicationTextField->move(int(head.x() + kArrowLength + OverlaySlideParts::kArrowGap),
        int(middle - m_selectApplicationTextField->height() / 2.0));
}
