/*
 * Stores both ends of the arrow in the parent's coordinates, fits the view around them, and
 * converts them to the view's own bottom-up coordinates on request.
 */
#include "Views/Dialogs/OverlayPointingArrowView.h"

#include "Platform/UI/CoordinateConversion.h"

#include <QRectF>

#include <cmath>

OverlayPointingArrowView::OverlayPointingArrowView(QWidget* parent)
    : BaseArrowView(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OverlayPointingArrowView::pointFrom(const QPointF& from, const QPointF& to)
{
    m_from = from;
    m_to = to;
    // Half the image's width plus 2, so 12 for a width of 20. Without it a vertical arrow's box
    // would have no width.
    const double margin = std::ceil(imageSize().width() / 2) + 2;
    const QRectF box = QRectF(from, to).normalized().adjusted(-margin, -margin, margin, margin);
    setGeometry(box.toAlignedRect());
    update();
}

QPointF OverlayPointingArrowView::startPoint() const
{
    return Platform::CoordinateConversion::toBottomUp(m_from - QPointF(pos()), height());
}

QPointF OverlayPointingArrowView::endPoint() const
{
    return Platform::CoordinateConversion::toBottomUp(m_to - QPointF(pos()), height());
}
