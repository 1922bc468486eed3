#pragma once

#include "Views/Dialogs/FrameSettableOverlayView.h"

// A placeholder that marks a hole: while `highlight` is on, the slide view
// it lies in lets the window show through at its frame.
class HightlightRectangleOverlayView : public FrameSettableOverlayView {
    Q_OBJECT
public:
    explicit HightlightRectangleOverlayView(QWidget* parent = nullptr);

    bool highlight() const { return m_highlight; }
    void setHighlight(bool highlight);

private:
    bool m_highlight = true;
};
