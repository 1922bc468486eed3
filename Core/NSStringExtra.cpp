#include "Core/NSStringExtra.h"

#include <QVarLengthArray>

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

// One unit of the string against one (lower-case ASCII) unit of the text,
// as Qt's case folding compares them: letters outside ASCII may fold to
// ASCII ones (the Kelvin sign is a "k").
bool unitMatches(char16_t unit, char16_t lowerText)
{
    if (unit < 0x80)
        return asciiLower(unit) == lowerText;
    return QChar(unit).toCaseFolded().unicode() == lowerText;
}

} // namespace

bool NSStringExtra::containsCaseInsensitive(QStringView string, QLatin1String text)
{
    if (text.isEmpty())
        return true;
    if (std::any_of(text.begin(), text.end(), [](char unit) { return uchar(unit) >= 0x80; }))
        return string.contains(text, Qt::CaseInsensitive);
    QVarLengthArray<char16_t, 32> lowerText;
    for (const char unit : text)
        lowerText.append(asciiLower(char16_t(uchar(unit))));
    const qsizetype last = string.size() - text.size();
    const char16_t first = lowerText[0];
    // Nothing but the character itself folds to a character that is no
    // letter, so such a first character is found by the fast search.
    const bool firstIsLetter = first >= u'a' && first <= u'z';
    for (qsizetype at = 0; at <= last; ++at) {
        if (!firstIsLetter) {
            at = string.indexOf(QChar(first), at);
            if (at < 0 || at > last)
                return false;
        }
        qsizetype matched = 0;
        while (matched < lowerText.size() && unitMatches(string[at + matched].unicode(), lowerText[matched]))
            ++matched;
        if (matched == lowerText.size())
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
