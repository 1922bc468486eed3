#pragma once

#include "Platform/UI/ParagraphStyle.h"

#include <QList>
#include <QRectF>

class BriskoBaseOverlayView;
class HightlightRectangleOverlayView;
class OverlayPointingArrowView;
class OverlayTextField;
class QWidget;

// What the guided tour's slides are made of, and the one layout most of
// them share: texts under an arrow that points up at a highlighted control.
class OverlaySlideParts {
public:
    static constexpr double kTitleSize = 24;
    static constexpr double kTextSize = 16;
    static constexpr double kCaptionSize = 17;
    // Between the arrow's head and the control, and between stacked texts.
    static constexpr double kArrowGap = 10;
    static constexpr double kTextGap = 8;

    static BriskoBaseOverlayView* makeSlideView();
    // A highlight whose four constraints exist, at no size yet.
    static HightlightRectangleOverlayView* makeHighlight(QWidget* slideView);
    static OverlayTextField* makeTitle(QWidget* slideView);
    static OverlayTextField* makeText(
        QWidget* slideView, double size = kTextSize, Platform::TextAlignment alignment = Platform::TextAlignment::Left);
    static OverlayPointingArrowView* makeArrow(QWidget* slideView);

    // The arrow rises `arrowLength` points to the middle of the control's
    // bottom edge; the texts stand one under the other below its tail,
    // starting a little left of it, kept inside the slide view.
    static void placeTextsUnder(const QRectF& control, double arrowLength, OverlayPointingArrowView* arrow,
        const QList<OverlayTextField*>& texts);
    // Sizes each text to its content.
    static void sizeToFit(OverlayTextField* text);
};
