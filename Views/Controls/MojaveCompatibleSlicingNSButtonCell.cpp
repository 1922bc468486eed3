/*
 * Hands image drawing to the base cell with the same arguments.
 */
#include "Views/Controls/MojaveCompatibleSlicingNSButtonCell.h"

void MojaveCompatibleSlicingNSButtonCell::drawImage(
    QPainter& painter, const Platform::Image& image, const QRectF& frame, QWidget* view)
{
    Platform::ButtonCell::drawImage(painter, image, frame, view);
}
