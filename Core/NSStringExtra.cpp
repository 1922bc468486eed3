#include "Core/NSStringExtra.h"

#include <algorithm>

bool NSStringExtra::hasCaseInsensitiveSuffix(const QString& string, const QString& suffix)
{
    if (suffix.isEmpty())
        return false;
    return string.endsWith(suffix, Qt::CaseInsensitive);
}

namespace {

char16_t asciiLower(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
}

bool isAsciiLetter(char16_t unit)
{
    return asciiLower(unit) >= u'a' && asciiLower(unit) <= u'z';
}

bool isAscii(QStringView string)
{
    return std::all_of(string.begin(), string.end(), [](QChar unit) { return unit.unicode() < 0x80; });
}

} // namespace

bool NSStringExtra::containsCaseInsensitive(QStringView string, QLatin1String text)
{
    if (text.isEmpty())
        return true;
    // Letters outside ASCII can fold to ASCII ones (the Kelvin sign is a
    // "k"), so only a string and a text of plain ASCII are compared here.
    const bool asciiText = std::all_of(text.begin(), text.end(), [](char unit) { return uchar(unit) < 0x80; });
    if (!asciiText || !isAscii(string))
        return string.contains(text, Qt::CaseInsensitive);
    const qsizetype last = string.size() - text.size();
    const auto unitOfText = [&text](qsizetype index) { return char16_t(uchar(text[index].toLatin1())); };
    const char16_t first = unitOfText(0);
    const bool firstIsLetter = isAsciiLetter(first);
    for (qsizetype at = 0; at <= last; ++at) {
        // A first character that is no letter is found by the fast search.
        if (!firstIsLetter) {
            at = string.indexOf(QChar(first), at);
            if (at < 0 || at > last)
                return false;
        }
        qsizetype matched = 0;
        while (matched < text.size() && asciiLower(string[at + matched].unicode()) == asciiLower(unitOfText(matched)))
            ++matched;
        if (matched == text.size())
            return true;
    }
    return false;
}

QString NSStringExtra::stringByReplacingFirstOccuranceOfString(
    const QString& string, const QString& target, const QString& replacement)
{
    if (target.isEmpty())
        return string;
    const qsizetype index = string.indexOf(target, 0, Qt::CaseSensitive);
    if (index < 0)
        return string;
    QString result = string;
    result.replace(index, target.size(), replacement);
    return result;
}

QString NSStringExtra::asString(const QVariant& object)
{
    if (object.typeId() != QMetaType::QString)
        return {};
    return object.toString();
}
