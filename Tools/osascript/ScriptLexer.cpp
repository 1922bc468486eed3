/*
 * Cuts script text into words, numbers, quoted texts, symbols and line ends in one pass, each
 * token carrying its line number for messages. tokenize picks the token's kind by its first
 * character and hands quoted text to readLiteral, which moves the same position and line counter
 * on. The first character that fits nothing ends the pass with a problem.
 */
#include "ScriptLexer.h"

namespace {

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Reads the literal that starts at i (at its opening quote); i ends after it.
bool readLiteral(const QString& source, qsizetype& i, int& line, QString& value, QString& problem)
{
    // Starts by stepping over the opening quote. Characters are appended, so value must come in
    // empty.
    for (++i; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('"')) {
            ++i;
            return true;
        }
        // Texts may span lines; counting here keeps later tokens on the right line.
        if (c == QLatin1Char('\n'))
            ++line;
        if (c != QLatin1Char('\\')) {
            value += c;
            continue;
        }
        // A backslash as the very last character leaves the loop and is reported as unterminated
        // text.
        if (++i >= source.size())
            break;
        switch (source.at(i).unicode()) {
        case '\\':
            value += QLatin1Char('\\');
            break;
        case '"':
            value += QLatin1Char('"');
            break;
        case 'n':
            value += QLatin1Char('\n');
            break;
        case 'r':
            value += QLatin1Char('\r');
            break;
        case 't':
            value += QLatin1Char('\t');
            break;
        default:
            problem = QStringLiteral("unknown escape \\%1 on line %2").arg(source.at(i)).arg(line);
            return false;
        }
    }
    // Names the line where the source ran out, not the one where the text began.
    problem = QStringLiteral("unterminated text on line %1").arg(line);
    return false;
}

} // namespace

bool ScriptLexer::tokenize(const QString& source, QList<ScriptToken>& tokens, QString& problem)
{
    int line = 1;
    for (qsizetype i = 0; i < source.size();) {
        const QChar c = source.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // A CR LF pair gives two line ends but counts one line; the empty line between them is
            // dropped by the interpreter.
            tokens.append({ ScriptToken::EndOfLine, QString(), line });
            if (c == QLatin1Char('\n'))
                ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            ScriptToken token { ScriptToken::Text, QString(), line };
            if (!readLiteral(source, i, line, token.text, problem))
                return false;
            tokens.append(token);
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < source.size() && source.at(i + 1).isDigit())) {
            // Steps over the first digit or the minus sign, so "-1728" is one token. Digits are
            // tested before words: "2nd" gives the number 2 and the word nd.
            const qsizetype start = i++;
            while (i < source.size() && source.at(i).isDigit())
                ++i;
            tokens.append({ ScriptToken::Number, source.mid(start, i - start), line });
        } else if (isWordCharacter(c)) {
            const qsizetype start = i;
            while (i < source.size() && isWordCharacter(source.at(i)))
                ++i;
            tokens.append({ ScriptToken::Word, source.mid(start, i - start), line });
        } else if (QStringLiteral("(){}&").contains(c)) {
            tokens.append({ ScriptToken::Symbol, QString(c), line });
            ++i;
        } else {
            problem = QStringLiteral("unexpected \"%1\" on line %2").arg(c).arg(line);
            return false;
        }
    }
    // Closes a last line that has no newline, which splitLines would otherwise lose.
    tokens.append({ ScriptToken::EndOfLine, QString(), line });
    return true;
}
