#pragma once

#include <QString>
#include <QStringView>

// Escaping of texts for the JSON logs.
class NSStringJSONEscape {
public:
    // The text as the inside of a JSON string: backslash, double quote and
    // "/" get a backslash before them; line feed, backspace, form feed,
    // carriage return and tab their two-character forms; every other
    // control character below U+0020 becomes \u00XX, so the output is
    // always valid JSON. Non-ASCII characters stay as they are. A null text
    // gives a null text.
    static QString escapeForJSON(const QString& text);
    // The same escape, appended to the output (which the text must not be
    // part of).
    static void appendEscapedForJSON(QString& output, QStringView text);
};
