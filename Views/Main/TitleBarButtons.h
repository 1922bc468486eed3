#pragma once

class HoverImageTracker;
class QToolButton;
class QWidget;

// The program's own red, yellow and green title-bar buttons of a frameless
// window, at the left of a title bar of the given height, with the hover
// images of the window system's: the green one's hover image follows
// Option and full screen, and the yellow one is off in full screen. The
// buttons belong to the parent view; main thread only.
class TitleBarButtons {
public:
    TitleBarButtons(QWidget* parent, int titleBarHeight);

    // The images and hover images for the window's state and the modifier
    // keys now.
    void setImages(bool fullScreen, bool optionKeyHeld);
    // Above every other view of the parent, and shown.
    void raise();
    // The title bar begins that far below the top of the parent (below a
    // menu bar drawn in the window).
    void setTitleBarTop(int top);

    QToolButton* const quit;
    QToolButton* const minimize;
    QToolButton* const fullScreen;
    HoverImageTracker* const quitTracking;
    HoverImageTracker* const minimizeTracking;
    HoverImageTracker* const fullScreenTracking;

private:
    int m_titleBarHeight;
};
