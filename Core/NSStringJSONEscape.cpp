#include "Core/NSStringJSONEscape.h"

#include <QStringView>

namespace {

// Writes the escaped piece from out on; answers where it ended.
QChar* escapeInto(QStringView piece, QChar* out)
{
    static const char hexDigits[] = "0123456789abcdef";
    const auto put = [&out](char16_t first, char16_t second) {
        *out++ = QChar(first);
        *out++ = QChar(second);
    };
    for (const QChar character : piece) {
        const char16_t unit = character.unicode();
        switch (unit) {
        case u'\\':
        case u'"':
        case u'/':
            put(u'\\', unit);
            break;
        case u'\n':
            put(u'\\', u'n');
            break;
        case u'\b':
            put(u'\\', u'b');
            break;
        case u'\f':
            put(u'\\', u'f');
            break;
        case u'\r':
            put(u'\\', u'r');
            break;
        case u'\t':
            put(u'\\', u't');
            break;
        default:
            if (unit >= 0x20) {
                *out++ = character;
                break;
            }
            put(u'\\', u'u');
            put(u'0', u'0');
            put(char16_t(hexDigits[unit >> 4]), char16_t(hexDigits[unit & 0xF]));
        }
    }
    return out;
}

} // namespace

QString NSStringJSONEscape::escapeForJSON(const QString& text)
{
    if (text.isNull())
        return {};
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8 + 1);
    appendEscapedForJSON(escaped, text);
    return escaped;
}

void NSStringJSONEscape::appendEscapedForJSON(QString& escaped, QStringView text)
{
    // Written in place, a piece at a time: room for the longest form of
    // every character of the piece (\u00XX), then cut to what was written.
    // A log holds thousands of paths, each with a dozen slashes.
    constexpr qsizetype kPiece = 4096;
    for (qsizetype done = 0; done < text.size(); done += kPiece) {
        const QStringView piece = text.mid(done, kPiece);
        const qsizetype start = escaped.size();
        escaped.resize(start + piece.size() * 6);
        QChar* const begin = escaped.data();
        escaped.resize(escapeInto(piece, begin + start) - begin);
    }
}
