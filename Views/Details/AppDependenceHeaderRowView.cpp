/*
 * Paints a group row's background, its selection and the line along its bottom, whose colour is
 * worked out anew at each drawing from the selection of this row and the next.
 */
#include "Views/Details/AppDependenceHeaderRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesRowDrawing.h"

#include <QPainter>

AppDependenceHeaderRowView::AppDependenceHeaderRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

QColor AppDependenceHeaderRowView::separatorColor() const
{
    // The line lies between two rows, so a selection on either side of it colours it.
    if (isSelected() || isNextRowSelected())
        return NSColorExtra::appsListSelectedCellBordersColor().toQColor();
    return NSColorExtra::appsListTableHeaderBottomSeparatorColor().toQColor();
}

void AppDependenceHeaderRowView::drawBackgroundInRect(QPainter& painter, const QRectF&)
{
    // Fills the whole row, whatever part was passed in.
    painter.fillRect(rect(), NSColorExtra::dependenciesGroupCellColor().toQColor());
}

void AppDependenceHeaderRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(QRectF(QPointF(0, 0), rect.size()), NSColorExtra::dependenciesSelectedCellColor().toQColor());
}

void AppDependenceHeaderRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    DependenciesRowDrawing::drawBottomLine(painter, rect(), separatorColor());
}
