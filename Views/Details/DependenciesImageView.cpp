/*
 * Stores an image and an opacity, and each change schedules a repaint that draws one with the
 * other.
 */
#include "Views/Details/DependenciesImageView.h"

#include <QPainter>

DependenciesImageView::DependenciesImageView(QWidget* parent)
    : QWidget(parent)
{
    // Mouse events pass through to the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DependenciesImageView::setImage(const Platform::Image& image)
{
    m_image = image;
    update();
}

void DependenciesImageView::setAlphaValue(double alpha)
{
    m_alphaValue = alpha;
    update();
}

void DependenciesImageView::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    m_image.draw(painter, rect(), m_alphaValue);
}
