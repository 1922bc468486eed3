#pragma once

#include "Views/Dialogs/BriskoBaseOverlayVC.h"

class BriskoBaseOverlayView;
class HightlightRectangleOverlayView;
class OverlayPointingArrowView;
class OverlayTextField;

// The tour's slide on the applications list itself: the whole scrolling
// list shows through, with the invitation to select an application.
class SelectApplicationTabOverlayVC : public BriskoBaseOverlayVC {
    Q_OBJECT
public:
    static constexpr double kTextLineSpacing = 9;

    SelectApplicationTabOverlayVC();

    QWidget* appsListTable() const { return m_appsListTable; }
    void setAppsListTable(QWidget* table) { m_appsListTable = table; }
    BriskoBaseOverlayView* overlayView() const { return m_overlayView; }
    HightlightRectangleOverlayView* tableHighlightAreaView() const { return m_tableHighlightAreaView; }
    OverlayTextField* selectApplicationTextField() const { return m_selectApplicationTextField; }

    // The scroll view that shows the table: the table itself when it
    // scrolls, else the nearest one around it.
    static QWidget* enclosingScrollView(QWidget* view);

protected:
    OverlayView* viewFactoryMethod() override;
    void resetOverlayKeyFrames() override;

private:
    QPointer<QWidget> m_appsListTable;
    BriskoBaseOverlayView* m_overlayView;
    HightlightRectangleOverlayView* m_tableHighlightAreaView;
    OverlayPointingArrowView* m_arrow;
    OverlayTextField* m_selectApplicationTextField;
};
