#include "Views/Details/SelectedFilesDialogPurposeView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

SelectedFilesDialogPurposeView::SelectedFilesDialogPurposeView(QWidget* parent)
    : QWidget(parent)
{
}

void SelectedFilesDialogPurposeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NSColorExtra::selectedFilesSeparatorColor().toQColor());
    // Top-down: the line runs along the top, so the fill starts one point
    // lower and keeps the bottom.
    painter.fillRect(QRect(1, 1, width() - 2, height() - 1), NSColorExtra::appsListGroupColor().toQColor());
}
