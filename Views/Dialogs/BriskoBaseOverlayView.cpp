#include "Views/Dialogs/BriskoBaseOverlayView.h"

#include <QPainter>

BriskoBaseOverlayView::BriskoBaseOverlayView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoSystemBackground);
}

void BriskoBaseOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0.12f, 0.13f, 0.16f, 0.84f));
}
