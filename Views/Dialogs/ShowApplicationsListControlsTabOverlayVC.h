/*
 * Declares a tour slide that is given its three targets from outside and keeps them apart from the
 * parts it draws. The targets are only watched, while the overlay parts are made in the
 * constructor and then reused for each layout.
 */
#pragma once

#include "Views/Dialogs/BriskoBaseOverlayVC.h"

class BriskoBaseOverlayView;
class HightlightRectangleOverlayView;
class OverlayPointingArrowView;
class OverlayTextField;

// The tour's slide on the controls above the applications list: the search
// field, the filter and the sort, each with its caption.
class ShowApplicationsListControlsTabOverlayVC : public BriskoBaseOverlayVC {
    Q_OBJECT
public:
    ShowApplicationsListControlsTabOverlayVC();

    // Setting a target only stores it; the highlight follows at the next resetOverlayKeyFrames().
    QWidget* sortButton() const { return m_sortButton; }
    void setSortButton(QWidget* view) { m_sortButton = view; }
    QWidget* filterButton() const { return m_filterButton; }
    void setFilterButton(QWidget* view) { m_filterButton = view; }
    QWidget* searchFieldView() const { return m_searchFieldView; }
    void setSearchFieldView(QWidget* view) { m_searchFieldView = view; }

    BriskoBaseOverlayView* overlayView() const { return m_overlayView; }
    HightlightRectangleOverlayView* highlightAreaSearch() const { return m_highlightAreaSearch; }
    HightlightRectangleOverlayView* highlightAreaFilter() const { return m_highlightAreaFilter; }
    HightlightRectangleOverlayView* highlightAreaSort() const { return m_highlightAreaSort; }
    OverlayTextField* filterTextField() const { return m_filterTextField; }
    OverlayTextField* sortApplicationsTextField() const { return m_sortApplicationsTextField; }
    OverlayTextField* searchApplicationsTextField() const { return m_searchApplicationsTextField; }

protected:
    OverlayView* viewFactoryMethod() override;
    void resetOverlayKeyFrames() override;

private:
    // These widgets belong to other windows' code, so they are held by QPointer, which turns null
    // when the widget is destroyed.
    QPointer<QWidget> m_sortButton;
    QPointer<QWidget> m_filterButton;
    QPointer<QWidget> m_searchFieldView;
    // This must stay declared before the parts below: members are initialised in declaration
    // order, and each part is made from this view.
    BriskoBaseOverlayView* m_overlayView;
    HightlightRectangleOverlayView* m_highlightAreaSearch;
    HightlightRectangleOverlayView* m_highlightAreaFilter;
    HightlightRectangleOverlayView* m_highlightAreaSort;
    OverlayPointingArrowView* m_searchArrow;
    OverlayPointingArrowView* m_filterArrow;
    OverlayPointingArrowView* m_sortArrow;
    OverlayTextField* m_filterTextField;
    OverlayTextField* m_sortApplicationsTextField;
    OverlayTextField* m_searchApplicationsTextField;
};
