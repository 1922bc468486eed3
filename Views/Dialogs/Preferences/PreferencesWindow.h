#pragma once

#include "Views/Controls/DraggableWindow.h"

// The window of the preferences: titled and closable, its content covering
// the title bar (so frameless here, with its own close button), movable by
// its background, and key and main when the user works in it.
class PreferencesWindow : public DraggableWindow {
    Q_OBJECT
public:
    // Titled | closable | full-size content.
    static constexpr unsigned kCustomStyleMask = 0x8003;

    explicit PreferencesWindow(QWidget* parent = nullptr);

    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return true; }
};
