/*
 * Declares a tour slide that is tied to two views of the main window, the right-hand pane and the
 * Remove button. The owner hands these in, and the slide's own parts are placed over them whenever
 * the key frames are reset.
 */
#pragma once

#include "Views/Dialogs/BriskoBaseOverlayVC.h"

class BriskoBaseOverlayView;
class FrameSettableOverlayView;
class HightlightRectangleOverlayView;
class OverlayPointingArrowView;
class OverlayTextField;

// The tour's slide on an application's service files: the right-hand
// pane stays dimmed under the explanation laid over it, and the Remove
// button shows through.
class AppSearchResultTabOverlayVC : public BriskoBaseOverlayVC {
    Q_OBJECT
public:
    AppSearchResultTabOverlayVC();

    QWidget* rightPanelView() const { return m_rightPanelView; }
    // Only stores the view; the slide follows it from the next resetOverlayKeyFrames on. The same
    // holds for setRemoveButton.
    void setRightPanelView(QWidget* view) { m_rightPanelView = view; }
    QWidget* removeButton() const { return m_removeButton; }
    void setRemoveButton(QWidget* button) { m_removeButton = button; }

    BriskoBaseOverlayView* overlayView() const { return m_overlayView; }
    HightlightRectangleOverlayView* removeButtonHightlightArea() const { return m_removeButtonHightlightArea; }
    FrameSettableOverlayView* rightPanelArea() const { return m_rightPanelArea; }
    OverlayTextField* selectUnneededField() const { return m_selectUnneededField; }
    OverlayTextField* removeTitleLabel() const { return m_removeTitleLabel; }
    OverlayTextField* serviceFilesListTitle() const { return m_serviceFilesListTitle; }

protected:
    OverlayView* viewFactoryMethod() override;
    void resetOverlayKeyFrames() override;

private:
    void awakeFromNib();
    void layoutTexts();

    // The two target views are not owned, and the pointers become null if they are deleted first.
    QPointer<QWidget> m_rightPanelView;
    QPointer<QWidget> m_removeButton;
    // Keep this order: the constructor's initialisers use m_overlayView and m_rightPanelArea as
    // parents for the members after them.
    BriskoBaseOverlayView* m_overlayView;
    HightlightRectangleOverlayView* m_removeButtonHightlightArea;
    FrameSettableOverlayView* m_rightPanelArea;
    OverlayPointingArrowView* m_removeArrow;
    OverlayPointingArrowView* m_selectArrow;
    OverlayTextField* m_selectUnneededField;
    OverlayTextField* m_removeTitleLabel;
    OverlayTextField* m_serviceFilesListTitle;
};
