#include "Core/NSStringJSONEscape.h"

#include <QStringView>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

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
QChar* escapeUnitInto(char16_t unit, QChar* out)
{
    static const char hexDigits[] = "0123456789abcdef";
    const char16_t escape = unit < 0x80 ? ShortEscapes[unit] : 0;
    if (escape == u'u') [[unlikely]] {
        const char16_t control[]
            = { u'\\', u'u', u'0', u'0', char16_t(hexDigits[unit >> 4]), char16_t(hexDigits[unit & 0xF]) };
        for (const char16_t written : control)
            *out++ = QChar(written);
        return out;
    }
    out[0] = escape ? QChar(u'\\') : QChar(unit);
    out[1] = QChar(escape);
    return out + (escape ? 2 : 1);
}

// Four units a step: those that stand for themselves are copied at once as
// far as the first one that does not (a path's letters between its
// slashes), found by the borrows of 64-bit subtractions, one for each kind
// of unit to escape. A step with a unit outside ASCII takes the units one
// by one.
QChar* escapeInto(QStringView piece, QChar* out)
{
    constexpr uint64_t kLanes = 0x0001000100010001ULL;
    constexpr uint64_t kHighs = 0x8000800080008000ULL;
    // The lowest lane equal to zero is exact; a lane above it may be told
    // so wrongly (the borrow), which no step looks at.
    const auto zeroLanes = [](uint64_t value) { return (value - kLanes) & ~value & kHighs; };
    const char16_t* in = piece.utf16();
    const char16_t* const end = in + piece.size();
    while (end - in >= 4) {
        uint64_t units;
        std::memcpy(&units, in, sizeof units);
        if (units & 0xFF80FF80FF80FF80ULL) {
            for (int lane = 0; lane < 4; ++lane)
                out = escapeUnitInto(*in++, out);
            continue;
        }
        // Every lane is below 0x80 here, so a lane below 0x20 borrows into
        // its own top bit.
        const uint64_t special = ((units - 0x20 * kLanes) & kHighs) | zeroLanes(units ^ (u'"' * kLanes))
            | zeroLanes(units ^ (u'\\' * kLanes)) | zeroLanes(units ^ (u'/' * kLanes));
        std::memcpy(static_cast<void*>(out), &units, sizeof units);
        if (special == 0) {
            in += 4;
            out += 4;
            continue;
        }
        const int plain = std::countr_zero(special) / 16;
        in += plain;
        out += plain;
        out = escapeUnitInto(*in++, out);
    }
    while (in < end)
        out = escapeUnitInto(*in++, out);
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
