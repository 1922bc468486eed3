/*
 * Writes the non-zero parts of a date difference, years down to days, as short English unit names
 * with numbers in the user's locale. When every part is zero the result is empty.
 */
#include "Platform/Foundation/DateComponentsFormatter.h"

#include <QLocale>
#include <QStringList>

namespace Platform {

QString DateComponentsFormatter::stringFromDateComponents(const DateComponents& components) const
{
    struct Unit {
        int value;
        const char* one;
        const char* many;
    };
    const Unit units[] = {
        { components.year, "yr", "yrs" },
        { components.month, "mth", "mths" },
        { components.weekOfMonth, "wk", "wks" },
        { components.day, "day", "days" },
    };
    const QString between = unitsStyle == UnitsStyle::Brief ? QString() : QStringLiteral(" ");
    const QLocale locale;
    QStringList parts;
    for (const Unit& unit : units) {
        if (unit.value == 0)
            continue;
        // Zero units were skipped above and do not count: with a maximum of 2, one year, two weeks
        // and three days give "1yr 2wks" in the brief style.
        if (maximumUnitCount > 0 && parts.size() == maximumUnitCount)
            break;
        const bool single = unit.value == 1 || unit.value == -1;
        parts << locale.toString(unit.value) + between + QLatin1String(single ? unit.one : unit.many);
    }
    if (parts.isEmpty())
        return {};
    return parts.join(QLatin1Char(' '));
}

} // namespace Platform
