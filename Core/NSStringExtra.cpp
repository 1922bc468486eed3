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

bool NSStringExtra::startsWithCaseInsensitive(QStringView string, QLatin1String text)
{
    if (std::any_of(text.begin(), text.end(), [](char unit) { return uchar(unit) >= 0x80; }))
        return string.startsWith(text, Qt::CaseInsensitive);
    if (string.size() < text.size())
        return false;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (!unitMatches(string[index].unicode(), asciiLower(char16_t(uchar(text[index].toLatin1())))))
            return false;
    }
    return true;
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
