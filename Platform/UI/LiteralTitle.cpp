/*
 * Doubles ampersands for Qt: "A & B" becomes "A && B"; titles without one return unchanged.
 */
#include "Platform/UI/LiteralTitle.h"

namespace Platform {

QString LiteralTitle::forQt(const QString& title)
{
    if (!title.contains(QLatin1Char('&')))
        return title;
    QString escaped = title;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace Platform
