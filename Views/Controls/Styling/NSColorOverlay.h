#pragma once

#include "Platform/UI/Color.h"

// The dimming colour of the overlays over a window.
class NSColorOverlay {
public:
    // 28, 31, 37 at alpha 0.6.
    static Platform::Color overlayBackgroundColor();
};
