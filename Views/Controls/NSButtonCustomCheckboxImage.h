#pragma once

#include <QString>

namespace Platform {
class Button;
}

// Check boxes drawn with images: the state (-1 mixed, 0 off, 1 on) picks the
// button's state and its two images.
class NSButtonCustomCheckboxImage {
public:
    // Mixed: state off, the mixed image with the on image as alternate; off:
    // the off image; on: state on, the off image with the on image as
    // alternate (the button shows the alternate while on). Any other state
    // changes nothing. The state is set before the images.
    static void setImageBasedOnState(Platform::Button& button, int state, const QString& onState,
        const QString& offState, const QString& mixedState);
    // The same with "checkbox1" (on), "checkbox0" (off) and "checkbox2"
    // (mixed).
    static void setCustomCheckboxImageBasedOnState(Platform::Button& button, int state);
};
