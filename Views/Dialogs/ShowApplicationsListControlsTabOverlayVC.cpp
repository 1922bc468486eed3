/*
 * Lays out a slide that frames three target views and hangs a caption below each one at the end of
 * an arrow. The constructor makes all the parts once; resetOverlayKeyFrames() then moves the
 * highlights onto their targets and derives the arrows and captions from the highlights' geometry.
 */
#include "Views/Dialogs/ShowApplicationsListControlsTabOverlayVC.h"

#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/OverlayPointingArrowView.h"
#include "Views/Dialogs/OverlaySlideParts.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Texts/OverlayLocalizable.h"

namespace {

// The three captions stand at three depths under the bar, so that they
// never meet however close the controls are.
constexpr double kSearchArrowLength = 60;
// Each length is 80 more than the one before (60, 140, 220), which gives a caption 80 of height
// before it reaches the next depth when the highlights end level.
constexpr double kFilterArrowLength = 140;
constexpr double kSortArrowLength = 220;

} // namespace

// The overlay view has to be made first, because every other part is built on it.
ShowApplicationsListControlsTabOverlayVC::ShowApplicationsListControlsTabOverlayVC()
    : m_overlayView(OverlaySlideParts::makeSlideView())
    , m_highlightAreaSearch(OverlaySlideParts::makeHighlight(m_overlayView))
    , m_highlightAreaFilter(OverlaySlideParts::makeHighlight(m_overlayView))
    , m_highlightAreaSort(OverlaySlideParts::makeHighlight(m_overlayView))
    , m_searchArrow(OverlaySlideParts::makeArrow(m_overlayView))
    , m_filterArrow(OverlaySlideParts::makeArrow(m_overlayView))
    , m_sortArrow(OverlaySlideParts::makeArrow(m_overlayView))
    , m_filterTextField(OverlaySlideParts::makeText(m_overlayView, OverlaySlideParts::kCaptionSize))
    , m_sortApplicationsTextField(OverlaySlideParts::makeText(m_overlayView, OverlaySlideParts::kCaptionSize))
    , m_searchApplicationsTextField(OverlaySlideParts::makeText(m_overlayView, OverlaySlideParts::kCaptionSize))
{
    view();
}

OverlayView* ShowApplicationsListControlsTabOverlayVC::viewFactoryMethod()
{
    // Hands out the view that the constructor built, not a new one, so the parts already standing
    // on it are kept.
    return m_overlayView;
}

void ShowApplicationsListControlsTabOverlayVC::resetOverlayKeyFrames()
{
    BriskoBaseOverlayVC::resetOverlayKeyFrames();
    // A target that was never set, or has been destroyed since, arrives here as a null pointer.
    m_highlightAreaSort->setConstrainedFrameToView(m_sortButton);
    m_highlightAreaFilter->setConstrainedFrameToView(m_filterButton);
    m_highlightAreaSearch->setConstrainedFrameToView(m_searchFieldView);
    m_filterTextField->setStringValue(OverlayLocalizable::applicationsListControllsFilterApplications());
    m_sortApplicationsTextField->setStringValue(OverlayLocalizable::applicationsListControllsSortApplications());
    m_searchApplicationsTextField->setStringValue(OverlayLocalizable::applicationsListControllsSearchApplications());
    // The highlights must have their new frames by now: their geometry is what the arrows and
    // captions are placed from.
    OverlaySlideParts::placeTextsUnder(QRectF(m_highlightAreaSearch->geometry()), kSearchArrowLength, m_searchArrow,
        { m_searchApplicationsTextField });
    OverlaySlideParts::placeTextsUnder(
        QRectF(m_highlightAreaFilter->geometry()), kFilterArrowLength, m_filterArrow, { m_filterTextField });
    OverlaySlideParts::placeTextsUnder(
        QRectF(m_highlightAreaSort->geometry()), kSortArrowLength, m_sortArrow, { m_sortApplicationsTextField });
}
