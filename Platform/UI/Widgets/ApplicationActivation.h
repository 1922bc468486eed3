#pragma once

namespace Platform {

// Brings the program in front of other programs, as the Mac activates an
// application ignoring the others: each of its windows that shows (no
// popup, none miniaturised) comes to the front, the key window last, which
// stays key; without one the window raised last becomes key. Main thread
// only.
class ApplicationActivation {
public:
    static void activateIgnoringOtherApps();
};

} // namespace Platform
