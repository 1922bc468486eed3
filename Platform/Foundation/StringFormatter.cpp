/*
 * Fills printf-like format strings from a list of variants, and rewrites such strings so that
 * their specifiers carry explicit positions. Both jobs walk the text from one "%" to the next and
 * let the same scanner read what follows, so they agree on what a specifier is. Unreadable
 * specifiers pass through literally instead of failing. Filling renders integers by flags, width
 * and precision, with an optional locale, and other values as described text. No state is kept
 * between calls.
 */
#include "Platform/Foundation/StringFormatter.h"

#include <optional>

namespace Platform {

namespace {

// Widths, precisions and positions above this come only from broken texts;
// honouring them would let a translation ask for gigabytes of padding.
constexpr int kMaxNumber = 1000;

// What the scanner read after one "%". The end is set for an invalid specifier too, since callers
// continue from it. A width or precision of -1 means none was written, which keeps a written
// precision of 0 distinct.
struct Specifier {
    qsizetype end = 0; // index after the specifier
    bool valid = false;
    bool percent = false; // "%%"
    int position = 0; // 1-based; 0 when none was written
    bool leftAlign = false;
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    int width = -1;
    int precision = -1;
    QChar conversion;
    QString variable; // name of a "%#@name@" variable
};

// Moves i past the digits it reads. None means either no digit at i or a number above the limit;
// in the latter case i stands just after the digit that exceeded it. Testing after each digit also
// keeps the value from overflowing, however long the run of digits.
std::optional<int> readNumber(const QString& text, qsizetype& i)
{
    qint64 value = 0;
    const qsizetype start = i;
    while (i < text.size() && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
        value = value * 10 + (text.at(i).unicode() - '0');
        ++i;
        if (value > kMaxNumber)
            return std::nullopt;
    }
    if (i == start)
        return std::nullopt;
    return int(value);
}

// ASCII digits only, unlike QChar::isDigit, which accepts the digits of other scripts that the
// arithmetic here could not read.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Reads the specifier that starts with the "%" at `start`. An invalid one
// ends where reading stopped; the caller copies it literally.
Specifier scan(const QString& text, qsizetype start)
{
    Specifier specifier;
    qsizetype i = start + 1;
    specifier.end = i;
    if (i >= text.size())
        return specifier;
    if (text.at(i) == QLatin1Char('%')) {
        specifier.valid = specifier.percent = true;
        specifier.end = i + 1;
        return specifier;
    }
    // A position: digits (not starting with 0) followed by "$".
    if (isDigit(text.at(i)) && text.at(i) != QLatin1Char('0')) {
        // Looks ahead with j and leaves i alone, because the digits may be a width: "%12d" has no
        // "$" after them, so 12 is read again below as the width, while "%2$d" gives position 2.
        qsizetype j = i;
        while (j < text.size() && isDigit(text.at(j)))
            ++j;
        if (j < text.size() && text.at(j) == QLatin1Char('$')) {
            const std::optional<int> position = readNumber(text, i);
            specifier.end = j + 1;
            if (!position)
                return specifier;
            specifier.position = *position;
            i = j + 1;
        }
    }
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('#') && text.at(i + 1) == QLatin1Char('@')) {
        const qsizetype close = text.indexOf(QLatin1Char('@'), i + 2);
        if (close < 0) {
            // Without a closing "@" the specifier ends before the "#", so the rest is treated as
            // ordinary text, and a later "%" in it is still found.
            specifier.end = i;
            return specifier;
        }
        specifier.variable = text.mid(i + 2, close - i - 2);
        specifier.valid = !specifier.variable.isEmpty();
        specifier.end = close + 1;
        return specifier;
    }
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" gives zero
    // padding and a width of 5.
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == '-')
            specifier.leftAlign = true;
        else if (c == '0')
            specifier.zeroPad = true;
        else if (c == '+')
            specifier.plusSign = true;
        else if (c == ' ')
            specifier.spaceSign = true;
        else
            break;
    }
    if (i < text.size() && isDigit(text.at(i))) {
        const std::optional<int> width = readNumber(text, i);
        if (!width) {
            specifier.end = i;
            return specifier;
        }
        specifier.width = *width;
    }
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        ++i;
        // A "." without digits means a precision of 0, as in printf.
        specifier.precision = 0;
        if (i < text.size() && isDigit(text.at(i))) {
            const std::optional<int> precision = readNumber(text, i);
            if (!precision) {
                specifier.end = i;
                return specifier;
            }
            specifier.precision = *precision;
        }
    }
    // Length modifiers are skipped, since a variant knows its own type; "%lld" and "%d" render
    // alike. They are remembered just to refuse them before "@".
    bool hasLength = false;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        if (c == 'h' || c == 'l' || c == 'q' || c == 'z' || c == 't' || c == 'j') {
            hasLength = true;
            ++i;
        } else {
            break;
        }
    }
    if (i >= text.size()) {
        specifier.end = i;
        return specifier;
    }
    const QChar conversion = text.at(i);
    specifier.end = i + 1;
    const char16_t c = conversion.unicode();
    if (c == 'd' || c == 'i' || c == 'u' || (c == '@' && !hasLength)) {
        specifier.conversion = conversion;
        specifier.valid = true;
    }
    return specifier;
}

// Booleans and character types count as integers, so "%d" renders true as 1.
bool isIntegral(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isUnsignedType(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The magnitude of an integer argument; `negative` tells its sign.
qulonglong integerMagnitude(const QVariant& value, bool& negative)
{
    negative = false;
    if (isUnsignedType(value))
        return value.toULongLong();
    const qlonglong number = value.toLongLong();
    negative = number < 0;
    // Computed unsigned, so that the lowest value has a magnitude too.
    return negative ? qulonglong(0) - qulonglong(number) : qulonglong(number);
}

QString renderInteger(const Specifier& specifier, const QVariant& value, const QLocale* locale)
{
    bool negative = false;
    const qulonglong magnitude = integerMagnitude(value, negative);
    QString digits;
    if (specifier.precision >= 0) {
        // A precision asks for a minimum count of plain digits.
        digits = QString::number(magnitude);
        if (digits.size() < specifier.precision)
            digits.prepend(QString(specifier.precision - digits.size(), QLatin1Char('0')));
        // As in printf, zero with a precision of 0 has no digits; a sign flag or a width still
        // shows.
        if (specifier.precision == 0 && magnitude == 0)
            digits.clear();
    } else {
        digits = locale ? locale->toString(magnitude) : QString::number(magnitude);
    }
    QString sign;
    if (negative)
        sign = locale ? locale->negativeSign() : QStringLiteral("-");
    else if (specifier.plusSign)
        sign = locale ? locale->positiveSign() : QStringLiteral("+");
    else if (specifier.spaceSign)
        sign = QStringLiteral(" ");
    const qsizetype length = sign.size() + digits.size();
    // The zeros go between sign and digits: -42 with "%05d" has length 3, gets two zeros and
    // becomes "-0042". Left alignment or a precision switches this off, and the caller pads with
    // spaces.
    if (specifier.width > length && specifier.zeroPad && !specifier.leftAlign && specifier.precision < 0)
        digits.prepend(QString(specifier.width - length, QLatin1Char('0')));
    return sign + digits;
}

// The width is a minimum: longer text is never cut, and an unset width of -1 adds nothing.
QString pad(const Specifier& specifier, const QString& text)
{
    if (specifier.width <= text.size())
        return text;
    const QString fill(specifier.width - text.size(), QLatin1Char(' '));
    return specifier.leftAlign ? text + fill : fill + text;
}

// The conversion and the type decide together. An integer under "@" is described as plain text,
// without sign flags, zero padding or locale, and a non-integer under "d" is described instead of
// being reinterpreted as a number.
QString render(const Specifier& specifier, const QVariant& value, const QLocale* locale)
{
    if (specifier.conversion != QLatin1Char('@') && isIntegral(value))
        return pad(specifier, renderInteger(specifier, value, locale));
    return pad(specifier, StringFormatter::describeValue(value));
}

// The scanner's end lies at least one past the "%", so each round advances. Variables are copied
// as written, because they must be replaced before this step.
QString formatWith(const QString& format, const QVariantList& arguments, const QLocale* locale)
{
    QString result;
    result.reserve(format.size());
    qsizetype nextSequential = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype percent = format.indexOf(QLatin1Char('%'), i);
        if (percent < 0) {
            result.append(QStringView(format).sliced(i));
            break;
        }
        result.append(QStringView(format).sliced(i, percent - i));
        const Specifier specifier = scan(format, percent);
        i = specifier.end;
        if (!specifier.valid || !specifier.variable.isEmpty()) {
            result.append(QStringView(format).sliced(percent, specifier.end - percent));
            continue;
        }
        if (specifier.percent) {
            result.append(QLatin1Char('%'));
            continue;
        }
        // Positioned specifiers leave the sequential counter alone: "%2$@ %@" with a and b gives
        // "b a". A specifier whose argument is missing adds nothing.
        const qsizetype index = specifier.position > 0 ? specifier.position - 1 : nextSequential++;
        if (index < arguments.size())
            result.append(render(specifier, arguments.at(index), locale));
    }
    return result;
}

} // namespace

QString StringFormatter::format(const QString& format, const QVariantList& arguments)
{
    return formatWith(format, arguments, nullptr);
}

// The locale affects integers written without a precision, such as their digit grouping, and the
// signs; "@" ignores it.
QString StringFormatter::localizedFormat(const QString& format, const QVariantList& arguments, const QLocale& locale)
{
    return formatWith(format, arguments, &locale);
}

// Turns "%d of %@" into "%1$d of %2$@". A written position is kept; otherwise a fixedPosition
// above 0 is used for all, and failing that a counter from 1, which variables advance too. The
// callback's text is inserted without being scanned again, and without a callback the variable
// stays as written.
QString StringFormatter::numberedFormat(
    const QString& format, const std::function<QString(const QString& name, int position)>& variable, int fixedPosition)
{
    QString result;
    int nextSequential = 1;
    qsizetype i = 0;
    while (i < format.size()) {
        const qsizetype percent = format.indexOf(QLatin1Char('%'), i);
        if (percent < 0) {
            result.append(QStringView(format).sliced(i));
            break;
        }
        result.append(QStringView(format).sliced(i, percent - i));
        const Specifier specifier = scan(format, percent);
        const QStringView written = QStringView(format).sliced(percent, specifier.end - percent);
        i = specifier.end;
        // "%%" stays doubled, because the result is itself a format string and still has to be
        // filled.
        if (!specifier.valid || specifier.percent) {
            result.append(written);
            continue;
        }
        const int position
            = specifier.position > 0 ? specifier.position : (fixedPosition > 0 ? fixedPosition : nextSequential++);
        if (!specifier.variable.isEmpty()) {
            result.append(variable ? variable(specifier.variable, position) : written.toString());
            continue;
        }
        // Keep flags, width, length and conversion; write the position in
        // front of them.
        QStringView rest = written.sliced(1);
        // Drops the old position with its "$", so that it is not written twice.
        if (specifier.position > 0)
            rest = rest.sliced(rest.indexOf(QLatin1Char('$')) + 1);
        result.append(QLatin1Char('%') + QString::number(position) + QLatin1Char('$') + rest.toString());
    }
    return result;
}

QString StringFormatter::describeValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    // QVariant's own text for a boolean would be "true" or "false".
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QStringList:
        return value.toStringList().join(QStringLiteral(", "));
    default:
        break;
    }
    // A type with no conversion to text gives an empty string, as an invalid or null value does
    // above.
    return value.canConvert<QString>() ? value.toString() : QString();
}

} // namespace Platform
