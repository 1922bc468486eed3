#include "Core/NSStringJSONEscape.h"

#include <QStringView>

#include <array>

namespace {

// For each ASCII unit: the second unit of its two-unit escape, or 0 when
// it stands for itself; control units without a short form have 'u'.
constexpr std::array<char16_t, 128> makeShortEscapes()
{
    std::array<char16_t, 128> escapes {};
    for (char16_t unit = 0; unit < 0x20; ++unit)
        escapes[unit] = u'u';
    escapes[u'\\'] = u'\\';
    escapes[u'"'] = u'"';
    escapes[u'/'] = u'/';
    escapes[u'\n'] = u'n';
    escapes[u'\b'] = u'b';
    escapes[u'\f'] = u'f';
    escapes[u'\r'] = u'r';
    escapes[u'\t'] = u't';
    return escapes;
}
constexpr std::array<char16_t, 128> ShortEscapes = makeShortEscapes();

// Writes the escaped piece from out on; answers where it ended. A unit
// that stands for itself and one with a two-unit escape take the same
// path (a path has a slash every few letters, so a branch on each would
// be mispredicted often): both units are written, and out moves by one or
// two.
QChar* escapeInto(QStringView piece, QChar* out)
{
    static const char hexDigits[] = "0123456789abcdef";
    for (const QChar character : piece) {
        const char16_t unit = character.unicode();
        const char16_t escape = unit < 0x80 ? ShortEscapes[unit] : 0;
        if (escape == u'u') [[unlikely]] {
            const char16_t control[] = { u'\\', u'u', u'0', u'0', char16_t(hexDigits[unit >> 4]),
                char16_t(hexDigits[unit & 0xF]) };
            for (const char16_t written : control)
                *out++ = QChar(written);
            continue;
        }
        out[0] = escape ? QChar(u'\\') : character;
        out[1] = QChar(escape);
        out += escape ? 2 : 1;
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
