#pragma once

#include <QList>
#include <QString>

// The words of the AppleScript text the program sends: string literals
// (with \\ \" \n \r \t, and raw line breaks inside), numbers, words,
// parentheses, braces, "&", and the ends of lines.
struct ScriptToken {
    enum Kind { Word, Text, Number, Symbol, EndOfLine };
    Kind kind = Word;
    QString text; // the word, the literal's value, the number or the symbol
    int line = 1;
};

class ScriptLexer {
public:
    // False with a message for an unterminated literal, an unknown escape or
    // a character the forms never use.
    static bool tokenize(const QString& source, QList<ScriptToken>& tokens, QString& problem);
};
