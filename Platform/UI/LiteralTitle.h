#pragma once

#include <QString>

namespace Platform {

// A title as Qt's menus, actions and buttons must be given it so that they
// draw every character of it: Qt reads "&" as the mark of a keyboard
// mnemonic (the letter after it underlined and bound to Alt), and a title
// from a text catalogue or a file's name ("Large & Old", "Bolt & Nut")
// carries none. Doubling every "&" makes each one drawn as it is.
class LiteralTitle {
public:
    static QString forQt(const QString& title);
};

} // namespace Platform
