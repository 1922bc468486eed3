#pragma once

#include "Platform/UI/Widgets/ButtonCell.h"

// The cell class of buttons whose sliced images must be drawn by the
// platform's own image drawing, unchanged.
class MojaveCompatibleSlicingNSButtonCell : public Platform::ButtonCell {
public:
    void drawImage(QPainter& painter, const Platform::Image& image, const QRectF& frame, QWidget* view) override;
};
