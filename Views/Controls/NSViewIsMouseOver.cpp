/*
 * Tests the cursor's present position against a view's bounds, then against the viewport of the
 * nearest scroll area around it.
 */
#include "Views/Controls/NSViewIsMouseOver.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QWidget>

bool NSViewIsMouseOver::isMouseOverViewBounds(const QWidget& view)
{
    if (!view.window() || !view.isVisible())
        return false;
    const QPointF point = view.mapFromGlobal(QCursor::pos());
    return point.x() >= 0 && point.y() >= 0 && point.x() < view.width() && point.y() < view.height();
}

bool NSViewIsMouseOver::isMouseOverView(const QWidget& view)
{
    if (!isMouseOverViewBounds(view))
        return false;
    for (const QWidget* parent = view.parentWidget(); parent; parent = parent->parentWidget()) {
        if (const auto* scrollView = qobject_cast<const QAbstractScrollArea*>(parent)) {
            if (scrollView == &view)
                return true;
            // The first scroll area found going up settles the answer; the walk does not go on to
            // outer ones.
            return isMouseOverViewBounds(*scrollView->viewport());
        }
    }
    return true;
}
