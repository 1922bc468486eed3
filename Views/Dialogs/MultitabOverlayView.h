#pragma once

#include "Views/Dialogs/DotsSwitcherControl.h"
#include "Views/Dialogs/OverlayView.h"

class MultitabOverlayView;

// Told what the user did on a multi-page overlay.
class MultitabOverlayViewDelegate {
public:
    virtual ~MultitabOverlayViewDelegate() = default;
    virtual void multitabOverlayViewDidPressClose(MultitabOverlayView* view) = 0;
    virtual void multitabOverlayViewDidChangeSelectedIndex(MultitabOverlayView* view) = 0;
    virtual void multitabOverlayViewDidFinish(MultitabOverlayView* view) = 0;
};

// The view of a multi-page overlay: it draws nothing itself (the slide
// inside dims the window) and lays the page dots over the slide shown. It
// takes the keys its slides pass on: Return, Space and Right arrow go to
// the next slide (past the last, the overlay closes), Left arrow to the one
// before, Escape closes.
class MultitabOverlayView : public OverlayView, private DotsSwitcherControlDelegate {
    Q_OBJECT
public:
    explicit MultitabOverlayView(QWidget* parent = nullptr);

    DotsSwitcherControl* dotsSwitcher() const { return m_dotsSwitcher; }

    // Puts the dots over everything else in the view, showing the page
    // selected now.
    void attachDotsSwitcher();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressedWithCharacter(char16_t character) override;

private:
    void dotsSwitcherDidPressClose(DotsSwitcherControl* control) override;
    void dotsSwitcherDidChangeSelectedIndex(DotsSwitcherControl* control) override;
    void dotsSwitcherDidRequestNextAfterLast(DotsSwitcherControl* control) override;

    // The delegate, when it takes these messages.
    MultitabOverlayViewDelegate* multitabDelegate() const;

    DotsSwitcherControl* m_dotsSwitcher;
};
