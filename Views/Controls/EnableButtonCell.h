#pragma once

#include "Platform/UI/Widgets/ButtonCell.h"

// A cell that draws a title in the system's control text colour in the
// disabled text colour instead. Only the catalogue colour itself counts: a
// colour of the same components made otherwise is drawn as it is.
class EnableButtonCell : public Platform::ButtonCell {
public:
    QRectF drawTitle(
        QPainter& painter, const Platform::AttributedString& title, const QRectF& frame, QWidget* view) override;
    // What drawTitle draws for a title.
    static Platform::AttributedString shownTitle(const Platform::AttributedString& title);
};
