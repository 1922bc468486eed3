/*
 * Builds a tour slide's parts once, then lines them up again at each reset: the highlight goes
 * over the tab header view, the subclass fills in the words, and arrow and texts are placed under
 * the highlight.
 */
#include "Views/Dialogs/TabElementOverlayVC.h"

#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/OverlayPointingArrowView.h"
#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"

namespace {

constexpr double kArrowLength = 70;

} // namespace

TabElementOverlayVC::TabElementOverlayVC()
    : m_overlayView(OverlaySlideParts::makeSlideView())
    , m_tabAreaView(OverlaySlideParts::makeHighlight(m_overlayView))
    , m_arrow(OverlaySlideParts::makeArrow(m_overlayView))
    , m_title(OverlaySlideParts::makeTitle(m_overlayView))
    , m_texts { m_title }
{
    // fillTexts has no body in this class, so nothing run from this constructor may reach it.
    view();
}

OverlayTextField* TabElementOverlayVC::addText(double size)
{
    OverlayTextField* text = OverlaySlideParts::makeText(m_overlayView, size);
    m_texts.append(text);
    return text;
}

OverlayView* TabElementOverlayVC::viewFactoryMethod()
{
    return m_overlayView;
}

void TabElementOverlayVC::resetOverlayKeyFrames()
{
    BriskoBaseOverlayVC::resetOverlayKeyFrames();
    m_tabAreaView->setConstrainedFrameToView(m_tabHeaderView);
    // Placement comes last because it reads the highlight's geometry, which is set above.
    fillTexts();
    OverlaySlideParts::placeTextsUnder(QRectF(m_tabAreaView->geometry()), kArrowLength, m_arrow, m_texts);
}
