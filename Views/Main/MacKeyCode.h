#pragma once

#include <cstdint>

class QKeyEvent;

// The Mac's virtual key code of a key press (36 Return, 49 Space, 53
// Escape, 123 to 126 the arrows, ...), as the views' key notifications
// carry it; 0xFFFF for a key the Mac's keyboard has no code for.
class MacKeyCode {
public:
    static constexpr uint16_t kUnknown = 0xFFFF;
    static uint16_t ofEvent(const QKeyEvent& event);
    static uint16_t ofQtKey(int key);
};
