#pragma once

#include <QString>

// The fixed lines of the AppleScript fragments are kept as base64 texts;
// these turn a text into that form and back.
class ASText {
public:
    // Standard base64 (with padding, no line breaks) of the UTF-8 bytes.
    static QString encode(const QString& text);
    // The UTF-8 text of the base64 bytes; "" when either step fails. With a
    // reference whose encoding differs from the base64 text, the right
    // encoding is printed on the standard output and the reference is
    // answered, so that a stale constant shows up during development.
    static QString decode(const QString& base64, const QString* reference = nullptr);
};
