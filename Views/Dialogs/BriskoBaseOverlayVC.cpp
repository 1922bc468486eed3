/*
 * Records the applications list's rectangle under its key, after the base's own reset.
 */
#include "Views/Dialogs/BriskoBaseOverlayVC.h"

#include "Views/Dialogs/BriskoBaseOverlayView.h"

void BriskoBaseOverlayVC::resetOverlayKeyFrames()
{
    OverlayVC::resetOverlayKeyFrames();
    setViewRect(m_appsListView, BriskoBaseOverlayView::appsListViewKey());
}
