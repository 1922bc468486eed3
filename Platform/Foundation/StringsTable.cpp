/*
 * Turns the bytes of a table into a hash of keys and texts. readFile fetches the bytes and hands
 * them to fromData, which judges them by their start: a property list goes to PropertyList,
 * anything else is decoded by decodeText and walked by a Parser. The Parser's helpers share one
 * position that only moves forward, and a finished entry goes straight into the caller's hash, so
 * a fault leaves the earlier ones in place.
 */
#include "Platform/Foundation/StringsTable.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/RegularFile.h"

#include <QStringDecoder>

#include <limits>
#include <optional>

namespace Platform {

namespace {

// Decides where an unquoted word ends. Since '/' belongs to words, a "//" right after a word is
// read as part of it; a comment there needs a space before it.
bool isWordCharacter(QChar c)
{
    if (c.unicode() > 0x7f)
        return false;
    const char ch = char(c.unicode());
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '$'
        || ch == '+' || ch == '/' || ch == ':' || ch == '.' || ch == '-';
}

// Gives -1 for anything but a hex digit, which is how readEscape finds the end of a \U escape.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A reader over the decoded text; every read checks the end first.
class Parser {
public:
    explicit Parser(const QString& text)
        : m_text(text)
    {
    }

    // Reads entries until the end or the first fault.
    bool parse(QHash<QString, QString>& entries)
    {
        for (;;) {
            if (!skipSpaceAndComments())
                return false;
            if (atEnd())
                return true;
            const std::optional<QString> key = readString();
            if (!key || !skipSpaceAndComments() || atEnd())
                return false;
            if (peek() == QLatin1Char(';')) {
                ++m_pos;
                // insert replaces, here and below, so of two entries with the same key the later
                // one wins.
                entries.insert(*key, *key);
                continue;
            }
            if (peek() != QLatin1Char('='))
                return false;
            ++m_pos;
            if (!skipSpaceAndComments())
                return false;
            const std::optional<QString> value = readString();
            // atEnd comes before peek because peek itself checks no bounds. A value without its
            // semicolon is a fault, and its entry is dropped.
            if (!value || !skipSpaceAndComments() || atEnd() || peek() != QLatin1Char(';'))
                return false;
            ++m_pos;
            entries.insert(*key, *value);
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return m_text.at(m_pos); }

    // False on a comment left open.
    bool skipSpaceAndComments()
    {
        while (!atEnd()) {
            const QChar c = peek();
            // A byte-order mark left in the decoded text counts as space, so it cannot be taken
            // for the start of a key.
            if (c.isSpace() || c == QChar(0xfeff)) {
                ++m_pos;
            } else if (c == QLatin1Char('/') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('*')) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                if (end < 0)
                    return false;
                m_pos = end + 2;
            } else if (c == QLatin1Char('/') && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == QLatin1Char('/')) {
                const qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    std::optional<QString> readString()
    {
        if (atEnd())
            return std::nullopt;
        if (peek() == QLatin1Char('"'))
            return readQuoted();
        const qsizetype start = m_pos;
        while (!atEnd() && isWordCharacter(peek()))
            ++m_pos;
        // No word character here, as with a stray '=' or ';', means there is no string to read.
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start);
    }

    std::optional<QString> readQuoted()
    {
        ++m_pos; // opening quote
        QString result;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"'))
                return result.isNull() ? QStringLiteral("") : result; // an empty entry is still an entry
            if (c != QLatin1Char('\\')) {
                // Line breaks inside the quotes are kept as they are, so a value may span several
                // lines.
                result.append(c);
                continue;
            }
            if (atEnd())
                return std::nullopt;
            result.append(readEscape());
        }
        return std::nullopt; // the quote was never closed
    }

    // The character after a backslash, and what follows it.
    QString readEscape()
    {
        // Reads without a check: readQuoted has made sure that a character follows the backslash.
        const QChar c = m_text.at(m_pos++);
        switch (c.unicode()) {
        case 'a':
            return QString(QChar(0x07));
        case 'b':
            return QString(QChar(0x08));
        case 'f':
            return QString(QChar(0x0c));
        case 'n':
            return QStringLiteral("\n");
        case 'r':
            return QStringLiteral("\r");
        case 't':
            return QStringLiteral("\t");
        case 'v':
            return QString(QChar(0x0b));
        case 'U':
        case 'u': {
            int value = 0;
            int digits = 0;
            // Stops at the first character that is no hex digit: "\U41;" gives 4 * 16 + 1 = 65, an
            // 'A', and leaves the ';' unread. Four digits reach at most 0xffff, which fits one
            // UTF-16 unit; a character beyond that takes two escapes in a row, one for each
            // surrogate.
            while (digits < 4 && !atEnd() && hexValue(peek()) >= 0) {
                value = value * 16 + hexValue(peek());
                ++m_pos;
                ++digits;
            }
            if (digits == 0)
                return QString(c);
            return QString(QChar(char16_t(value)));
        }
        default:
            break;
        }
        if (c.unicode() >= '0' && c.unicode() <= '7') {
            int value = c.unicode() - '0';
            // Counts from 1 because the first digit is already in value. "\101" goes 1, 8, 65 and
            // gives 'A', while "\18" gives the character 1 followed by a plain '8'.
            for (int digits = 1; digits < 3 && !atEnd() && peek().unicode() >= '0' && peek().unicode() <= '7'; ++digits)
                value = value * 8 + (m_text.at(m_pos++).unicode() - '0');
            return QString(QChar(char16_t(value)));
        }
        // \" \' \\ and any other character stand for themselves.
        return QString(c);
    }

    // Held by reference, so the text must outlive the parser; fromData keeps it in a local
    // variable.
    const QString& m_text;
    qsizetype m_pos = 0;
};

bool looksLikePropertyList(const QByteArray& data)
{
    if (data.startsWith("bplist"))
        return true;
    // Leading blanks are passed over, after a UTF-8 mark if there is one. A start beyond the end
    // is harmless, as mid then gives an empty array.
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < data.size()
        && (data.at(start) == ' ' || data.at(start) == '\n' || data.at(start) == '\r' || data.at(start) == '\t'))
        ++start;
    return data.mid(start, 5) == "<?xml" || data.mid(start, 6) == "<plist";
}

} // namespace

QString StringsTable::decodeText(const QByteArray& data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    auto decodeWith = [&data](QStringConverter::Encoding encoding, qsizetype skip) {
        QStringDecoder decoder(encoding);
        // decode gives a lazy result that refers to the decoder; making the QString here does the
        // work while the decoder still exists.
        return QString(decoder.decode(QByteArrayView(data).sliced(skip)));
    };
    if (data.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, 2);
    if (data.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, 2);
    // Without a mark: text of the table is mostly ASCII, so UTF-16 shows as
    // a zero in every other byte of the first characters.
    if (data.size() >= 2 && data.size() % 2 == 0) {
        // Only the first two bytes are compared: a leading quote is 22 00 in little-endian order
        // and 00 22 in big-endian. Data of odd length cannot be whole UTF-16 units and is left to
        // UTF-8.
        if (data.at(0) != 0 && data.at(1) == 0)
            return decodeWith(QStringConverter::Utf16LE, 0);
        if (data.at(0) == 0 && data.at(1) != 0)
            return decodeWith(QStringConverter::Utf16BE, 0);
    }
    return QString::fromUtf8(data);
}

QHash<QString, QString> StringsTable::fromData(const QByteArray& data, bool* complete)
{
    QHash<QString, QString> entries;
    if (looksLikePropertyList(data)) {
        const std::optional<QVariant> value = PropertyList::fromData(data);
        const bool isDictionary = value && value->typeId() == QMetaType::QVariantMap;
        if (isDictionary) {
            const QVariantMap map = value->toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                // Values that are not strings, such as nested dictionaries, are passed over
                // without making the read incomplete.
                if (it.value().typeId() == QMetaType::QString)
                    entries.insert(it.key(), it.value().toString());
            }
        }
        if (complete)
            *complete = isDictionary;
        return entries;
    }
    const QString text = decodeText(data);
    Parser parser(text);
    const bool ok = parser.parse(entries);
    if (complete)
        *complete = ok;
    return entries;
}

QHash<QString, QString> StringsTable::readFile(const QString& path, bool* complete)
{
    // Set first because fromData, which otherwise gives the answer, is not called when the read
    // yields no data.
    if (complete)
        *complete = false;
    // Only regular files: a pipe named like a table would block the reader.
    const std::optional<QByteArray> data = RegularFile::read(path, std::numeric_limits<qint64>::max());
    return data ? fromData(*data, complete) : QHash<QString, QString>();
}

} // namespace Platform
