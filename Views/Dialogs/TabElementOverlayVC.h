#pragma once

#include "Views/Dialogs/BriskoBaseOverlayVC.h"

#include <QList>

class BriskoBaseOverlayView;
class HightlightRectangleOverlayView;
class OverlayPointingArrowView;
class OverlayTextField;

// What the tour's slides on the three elements of the category switch
// share: the element shows through, an arrow points up at it, and the
// slide's title and texts stand under the arrow.
class TabElementOverlayVC : public BriskoBaseOverlayVC {
    Q_OBJECT
public:
    QWidget* tabHeaderView() const { return m_tabHeaderView; }
    void setTabHeaderView(QWidget* view) { m_tabHeaderView = view; }
    BriskoBaseOverlayView* overlayView() const { return m_overlayView; }

protected:
    TabElementOverlayVC();

    HightlightRectangleOverlayView* tabAreaView() const { return m_tabAreaView; }
    OverlayTextField* title() const { return m_title; }
    // A text under the ones already there.
    OverlayTextField* addText(double size);
    // Sets the slide's words, at every reset.
    virtual void fillTexts() = 0;

    OverlayView* viewFactoryMethod() override;
    void resetOverlayKeyFrames() override;

private:
    QPointer<QWidget> m_tabHeaderView;
    BriskoBaseOverlayView* m_overlayView;
    HightlightRectangleOverlayView* m_tabAreaView;
    OverlayPointingArrowView* m_arrow;
    OverlayTextField* m_title;
    QList<OverlayTextField*> m_texts;
};
