/*
 * Makes the parts that the tour's slides have in common and lays out the arrow and texts below a
 * control. The layout runs downwards: the control's bottom edge, a gap, the arrow's head, its
 * tail, then the texts one under another.
 */
#include "Views/Dialogs/OverlaySlideParts.h"

#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/OverlayPointingArrowView.h"
#include "Views/Dialogs/OverlayTextField.h"

#include <algorithm>
#include <cmath>

namespace {

// Texts keep this far from the slide's edges.
constexpr double kMargin = 20;
// The texts begin this far left of the arrow's tail.
constexpr double kTextLead = 24;

} // namespace

// Created without a parent, so the caller must take ownership; the other parts belong to the slide
// view they are given.
BriskoBaseOverlayView* OverlaySlideParts::makeSlideView()
{
    return new BriskoBaseOverlayView();
}

HightlightRectangleOverlayView* OverlaySlideParts::makeHighlight(QWidget* slideView)
{
    auto* highlight = new HightlightRectangleOverlayView(slideView);
    highlight->setConstraints(0, 0, 0, 0);
    return highlight;
}

OverlayTextField* OverlaySlideParts::makeTitle(QWidget* slideView)
{
    return new OverlayTextField(FontsFactory::fontWithName(FontName::helveticaNeueMedium, kTitleSize),
        Platform::TextAlignment::Left, slideView);
}

OverlayTextField* OverlaySlideParts::makeText(QWidget* slideView, double size, Platform::TextAlignment alignment)
{
    return new OverlayTextField(FontsFactory::fontWithName(FontName::helveticaNeue, size), alignment, slideView);
}

OverlayPointingArrowView* OverlaySlideParts::makeArrow(QWidget* slideView)
{
    return new OverlayPointingArrowView(slideView);
}

void OverlaySlideParts::sizeToFit(OverlayTextField* text)
{
    text->resize(text->textSize());
}

void OverlaySlideParts::placeTextsUnder(
    const QRectF& control, double arrowLength, OverlayPointingArrowView* arrow, const QList<OverlayTextField*>& texts)
{
    const QPointF head(std::round(control.center().x()), control.bottom() + kArrowGap);
    const QPointF tail(head.x(), head.y() + arrowLength);
    arrow->pointFrom(tail, head);
    const QWidget* slide = arrow->parentWidget();
    // Without a slide the width counts as 0, which puts the texts at the left margin.
    const double slideWidth = slide ? slide->width() : 0;
    double top = tail.y() + kTextGap;
    for (OverlayTextField* text : texts) {
        // Sized first, because the width and height read below must be those of the fitted text.
        sizeToFit(text);
        const double widest = std::max(0.0, slideWidth - kMargin - text->width());
        // On a slide 800 wide, a text of 300 may start at 480 at most; with the tail at 600 the
        // wanted 576 becomes 480, and the text ends 20 before the edge. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp requires, so a text that
        // is too wide starts at 20 and runs past the margin.
        const double left = std::clamp(tail.x() - kTextLead, kMargin, std::max(kMargin, widest));
        text->move(int(std::lround(left)), int(std::lround(top)));
        // The sum stays unrounded, so rounding errors do not add up from text to text.
        top += text->height() + kTextGap;
    }
}
