/*
 * Paints a rounded panel in two passes, first the fill in the current background colour, then a
 * border in panelColor(). Changing the background leaves the border as it is.
 */
#include "Views/Controls/TextContainerView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

TextContainerView::TextContainerView(QWidget* parent)
    : QWidget(parent)
    , m_backgroundColor(panelColor())
{
}

Platform::Color TextContainerView::panelColor()
{
    return NSColorExtra::properColorWithRed(177 / 255.0f, 191 / 255.0f, 212 / 255.0f, 1.0f);
}

void TextContainerView::awakeFromNib()
{
    // Drops a colour set earlier, so setBackgroundColor() has to come after this call to last.
    m_backgroundColor = panelColor();
    update();
}

void TextContainerView::setBackgroundColor(const Platform::Color& color)
{
    m_backgroundColor = color;
    update();
}

void TextContainerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_backgroundColor.toBrush());
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(panelColor().toQColor(), 1));
    // A one-point pen straddles its path; moved in by half a point, the line covers 0 to 1 and is
    // not cut off at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}
