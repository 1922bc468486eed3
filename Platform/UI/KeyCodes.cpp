/*
 * Translates between Qt's keys and the Mac's key codes through one constant table, and reads the
 * Command modifier and the typed characters from a key event. Both directions search the table
 * from the top and take the first match, so the order of its rows matters where a code appears
 * twice.
 */
#include "Platform/UI/KeyCodes.h"

#include <QKeyEvent>

namespace Platform {

namespace {

// One row of the table. A Qt key stands in one row only, but a Mac code may repeat: Tab and
// Backtab share 48.
struct KeyPair {
    int qt;
    unsigned short mac;
};

// The US layout of the Mac keyboard.
constexpr KeyPair Keys[] = {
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
    { Qt::Key_Return, KeyCodes::Return },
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
    { Qt::Key_Tab, KeyCodes::Tab },
    { Qt::Key_Backtab, KeyCodes::Tab },
    { Qt::Key_Space, KeyCodes::Space },
    { Qt::Key_QuoteLeft, 50 },
    { Qt::Key_Backspace, KeyCodes::Delete },
    { Qt::Key_Escape, KeyCodes::Escape },
    { Qt::Key_Enter, KeyCodes::KeypadEnter },
    { Qt::Key_F5, 96 },
    { Qt::Key_F6, 97 },
    { Qt::Key_F7, 98 },
    { Qt::Key_F3, 99 },
    { Qt::Key_F8, 100 },
    { Qt::Key_F9, 101 },
    { Qt::Key_F11, 103 },
    { Qt::Key_F10, 109 },
    { Qt::Key_F12, 111 },
    { Qt::Key_Home, KeyCodes::Home },
    { Qt::Key_PageUp, KeyCodes::PageUp },
    { Qt::Key_Delete, KeyCodes::ForwardDelete },
    { Qt::Key_F4, 118 },
    { Qt::Key_End, KeyCodes::End },
    { Qt::Key_F2, 120 },
    { Qt::Key_PageDown, KeyCodes::PageDown },
    { Qt::Key_F1, 122 },
    { Qt::Key_Left, KeyCodes::LeftArrow },
    { Qt::Key_Right, KeyCodes::RightArrow },
    { Qt::Key_Down, KeyCodes::DownArrow },
    { Qt::Key_Up, KeyCodes::UpArrow },
};

} // namespace

unsigned short KeyCodes::macKeyCode(int qtKey)
{
    // Return and the keypad's Enter are separate Qt keys and keep separate codes, 36 and 76.
    for (const KeyPair& pair : Keys) {
        if (pair.qt == qtKey)
            return pair.mac;
    }
    // Zero could not mean "no key", since it is the code of A.
    return Unknown;
}

unsigned short KeyCodes::macKeyCode(const QKeyEvent& event)
{
    // Goes by the event's key alone; its modifiers and text play no part.
    return macKeyCode(event.key());
}

int KeyCodes::qtKey(unsigned short macKeyCode)
{
    // Code 48 gives Key_Tab, whose row comes before Key_Backtab's, so a Backtab turned into a Mac
    // code and back becomes a plain Tab.
    for (const KeyPair& pair : Keys) {
        if (pair.mac == macKeyCode)
            return pair.qt;
    }
    // Unknown ends here too, as no row holds 0xFFFF.
    return Qt::Key_unknown;
}

bool KeyCodes::isCommandHeld(const QKeyEvent& event)
{
    // Other modifiers may be held as well: Control with Shift still counts.
    return event.modifiers().testFlag(CommandModifier);
}

QString KeyCodes::characters(const QKeyEvent& event)
{
    // The arrows are recognised by key before the event's text is looked at. Their characters lie
    // in Unicode's private use area, which keeps them apart from ordinary typed text.
    switch (event.key()) {
    case Qt::Key_Up:
        return QString(QChar(UpArrowFunctionKey));
    case Qt::Key_Down:
        return QString(QChar(DownArrowFunctionKey));
    case Qt::Key_Left:
        return QString(QChar(LeftArrowFunctionKey));
    case Qt::Key_Right:
        return QString(QChar(RightArrowFunctionKey));
    default:
        // May be empty, as for a modifier key pressed alone.
        return event.text();
    }
}

} // namespace Platform
