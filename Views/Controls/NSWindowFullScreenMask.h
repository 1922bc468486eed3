#pragma once

class QWidget;

// Whether a window is in full screen, read as the Mac's style mask has it:
// bit 14 of the mask.
class NSWindowFullScreenMask {
public:
    static constexpr unsigned FullScreenBit = 1u << 14;

    static bool hasFullScreenMask(unsigned styleMask) { return (styleMask & FullScreenBit) != 0; }
    static bool hasFullScreenMask(const QWidget& window);
    // The window's style mask as far as the program reads it (the
    // full-screen bit).
    static unsigned styleMask(const QWidget& window);
};
