#include "Core/NSStringJSONEscape.h"

#include <QStringView>

QString NSStringJSONEscape::escapeForJSON(const QString& text)
{
    if (text.isNull())
        return {};
    static const char hexDigits[] = "0123456789abcdef";
    QString escaped;
    escaped.reserve(text.size() + text.size() / 8 + 1);
    // Characters that need no escape are copied a run at a time: a log
    // holds thousands of paths.
    const QChar* characters = text.constData();
    qsizetype runStart = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = characters[index].unicode();
        QLatin1String replacement;
        char control[] = "\\u0000";
        switch (unit) {
        case u'\\':
            replacement = QLatin1String("\\\\");
            break;
        case u'"':
            replacement = QLatin1String("\\\"");
            break;
        case u'/':
            replacement = QLatin1String("\\/");
            break;
        case u'\n':
            replacement = QLatin1String("\\n");
            break;
        case u'\b':
            replacement = QLatin1String("\\b");
            break;
        case u'\f':
            replacement = QLatin1String("\\f");
            break;
        case u'\r':
            replacement = QLatin1String("\\r");
            break;
        case u'\t':
            replacement = QLatin1String("\\t");
            break;
        default:
            if (unit >= 0x20)
                continue;
            control[4] = hexDigits[unit >> 4];
            control[5] = hexDigits[unit & 0xF];
            replacement = QLatin1String(control, 6);
        }
        escaped.append(QStringView(characters + runStart, index - runStart));
        escaped.append(replacement);
        runStart = index + 1;
    }
    escaped.append(QStringView(characters + runStart, text.size() - runStart));
    return escaped;
}
