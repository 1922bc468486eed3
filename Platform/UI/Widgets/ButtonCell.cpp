/*
 * Passes drawing on to the image and the title themselves; the widget argument is unused here and
 * serves overriding cells.
 */
#include "Platform/UI/Widgets/ButtonCell.h"

#include <QPainter>

namespace Platform {

void ButtonCell::drawImage(QPainter& painter, const Image& image, const QRectF& frame, QWidget*)
{
    image.draw(painter, frame);
}

QRectF ButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame, QWidget*)
{
    title.draw(painter, frame);
    return frame;
}

} // namespace Platform
