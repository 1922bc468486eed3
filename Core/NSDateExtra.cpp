/*
 * Turns a date into display text; an invalid date gives the same empty text as the 1970 epoch.
 */
#include "Core/NSDateExtra.h"

#include "Platform/Foundation/DateFormatter.h"

QString NSDateExtra::localizedShortStringDate(const QDateTime& date)
{
    if (!date.isValid() || date.toMSecsSinceEpoch() == 0)
        return QString(QLatin1String(""));
    return Platform::DateFormatter::localizedString(
        date, Platform::DateFormatter::Style::Medium, Platform::DateFormatter::Style::None);
}
