#pragma once

#include <QString>
#include <Qt>

class QKeyEvent;

namespace Platform {

// The key codes of the Mac's standard keyboard, which the screens compare
// key presses with, and the Command modifier, which is the Control key
// here.
class KeyCodes {
public:
    static constexpr unsigned short Return = 36;
    static constexpr unsigned short Tab = 48;
    static constexpr unsigned short Space = 49;
    static constexpr unsigned short Delete = 51;
    static constexpr unsigned short Escape = 53;
    static constexpr unsigned short KeypadEnter = 76;
    static constexpr unsigned short ForwardDelete = 117;
    static constexpr unsigned short Home = 115;
    static constexpr unsigned short End = 119;
    static constexpr unsigned short PageUp = 116;
    static constexpr unsigned short PageDown = 121;
    static constexpr unsigned short LeftArrow = 123;
    static constexpr unsigned short RightArrow = 124;
    static constexpr unsigned short DownArrow = 125;
    static constexpr unsigned short UpArrow = 126;
    // A key the Mac keyboard has no code for.
    static constexpr unsigned short Unknown = 0xFFFF;

    static constexpr Qt::KeyboardModifier CommandModifier = Qt::ControlModifier;

    // The Mac key code of a Qt key (letters, digits, punctuation of the US
    // layout, the keys above), or Unknown.
    static unsigned short macKeyCode(int qtKey);
    static unsigned short macKeyCode(const QKeyEvent& event);
    // The Qt key of a Mac key code, Qt::Key_unknown for none.
    static int qtKey(unsigned short macKeyCode);
    static bool isCommandHeld(const QKeyEvent& event);

    // The characters the Mac gives a key press: the typed text, and for
    // the arrow keys, which type nothing here, the function-key characters
    // of the Mac (U+F700 up, U+F701 down, U+F702 left, U+F703 right).
    static constexpr char16_t UpArrowFunctionKey = 0xF700;
    static constexpr char16_t DownArrowFunctionKey = 0xF701;
    static constexpr char16_t LeftArrowFunctionKey = 0xF702;
    static constexpr char16_t RightArrowFunctionKey = 0xF703;
    static QString characters(const QKeyEvent& event);
};

} // namespace Platform
