#include "Core/NSStringJSONEscape.h"

QString NSStringJSONEscape::escapeForJSON(const QString& text)
{
    if (text.isNull())
        return {};
    static const char hexDigits[] = "0123456789abcdef";
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8 + 1);
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        switch (unit) {
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'"':
            escaped += QLatin1String("\\\"");
            break;
        case u'/':
            escaped += QLatin1String("\\/");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\b':
            escaped += QLatin1String("\\b");
            break;
        case u'\f':
            escaped += QLatin1String("\\f");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            if (unit < 0x20) {
                escaped += QLatin1String("\\u00");
                escaped += QLatin1Char(hexDigits[unit >> 4]);
                escaped += QLatin1Char(hexDigits[unit & 0xF]);
            } else {
                escaped += character;
            }
        }
    }
    return escaped;
}
