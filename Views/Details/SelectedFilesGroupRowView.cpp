/*
 * Paints a group name's row as a fill and a bottom line, both over the row's own rectangle and not
 * the one passed in, so a partial repaint still puts the line at the row's bottom.
 */
#include "Views/Details/SelectedFilesGroupRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesRowDrawing.h"

#include <QPainter>

SelectedFilesGroupRowView::SelectedFilesGroupRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
    setGroupRowStyle(true);
}

void SelectedFilesGroupRowView::drawBackgroundInRect(QPainter& painter, const QRectF&)
{
    painter.fillRect(rect(), NSColorExtra::appsListGroupColor().toQColor());
}

void SelectedFilesGroupRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    DependenciesRowDrawing::drawBottomLine(painter, rect(), NSColorExtra::selectedFilesSeparatorColor().toQColor());
}
