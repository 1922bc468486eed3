/*
 * Translates Qt key values into Mac virtual key codes through a fixed table. An event is reduced
 * to its Qt key and looked up from the first entry on; the codes follow key positions, not the
 * alphabet, so they cannot be calculated and each supported key needs its own entry.
 */
#include "Views/Main/MacKeyCode.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace {

// The ANSI layout's positions.
constexpr std::array<std::pair<int, uint16_t>, 66> kCodes { {
    { Qt::Key_A, 0 },
    { Qt::Key_S, 1 },
    { Qt::Key_D, 2 },
    { Qt::Key_F, 3 },
    { Qt::Key_H, 4 },
    { Qt::Key_G, 5 },
    { Qt::Key_Z, 6 },
    { Qt::Key_X, 7 },
    { Qt::Key_C, 8 },
    { Qt::Key_V, 9 },
    { Qt::Key_B, 11 },
    { Qt::Key_Q, 12 },
    { Qt::Key_W, 13 },
    { Qt::Key_E, 14 },
    { Qt::Key_R, 15 },
    { Qt::Key_Y, 16 },
    { Qt::Key_T, 17 },
    { Qt::Key_1, 18 },
    { Qt::Key_2, 19 },
    { Qt::Key_3, 20 },
    { Qt::Key_4, 21 },
    { Qt::Key_6, 22 },
    { Qt::Key_5, 23 },
    { Qt::Key_Equal, 24 },
    { Qt::Key_9, 25 },
    { Qt::Key_7, 26 },
    { Qt::Key_Minus, 27 },
    { Qt::Key_8, 28 },
    { Qt::Key_0, 29 },
    { Qt::Key_BracketRight, 30 },
    { Qt::Key_O, 31 },
    { Qt::Key_U, 32 },
    { Qt::Key_BracketLeft, 33 },
    { Qt::Key_I, 34 },
    { Qt::Key_P, 35 },
    { Qt::Key_Return, 36 },
    { Qt::Key_L, 37 },
    { Qt::Key_J, 38 },
    { Qt::Key_Apostrophe, 39 },
    { Qt::Key_K, 40 },
    { Qt::Key_Semicolon, 41 },
    { Qt::Key_Backslash, 42 },
    { Qt::Key_Comma, 43 },
    { Qt::Key_Slash, 44 },
    { Qt::Key_N, 45 },
    { Qt::Key_M, 46 },
    { Qt::Key_Period, 47 },
    { Qt::Key_Tab, 48 },
    { Qt::Key_Space, 49 },
    { Qt::Key_QuoteLeft, 50 },
    { Qt::Key_Backspace, 51 },
    { Qt::Key_Escape, 53 },
    { Qt::Key_Enter, 76 },
    { Qt::Key_Home, 115 },
    { Qt::Key_PageUp, 116 },
    { Qt::Key_Delete, 117 },
    { Qt::Key_End, 119 },
    { Qt::Key_PageDown, 121 },
    { Qt::Key_Left, 123 },
    { Qt::Key_Right, 124 },
    { Qt::Key_Down, 125 },
    { Qt::Key_Up, 126 },
    { Qt::Key_F1, 122 },
    { Qt::Key_F2, 120 },
    { Qt::Key_F3, 99 },
    { Qt::Key_F4, 118 },
} };

} // namespace

// Key_Escape, for example, gives 53. Return and the keypad's Enter are separate Qt keys and keep
// separate codes, 36 and 76.
uint16_t MacKeyCode::ofQtKey(int key)
{
    for (const auto& [qtKey, code] : kCodes) {
        if (qtKey == key)
            return code;
    }
    // Zero could not stand for a missing key, because it is the code of A.
    return kUnknown;
}

uint16_t MacKeyCode::ofEvent(const QKeyEvent& event)
{
    // Qt reports a letter key by the same value with or without Shift, so a and A both give 0.
    return ofQtKey(event.key());
}
