#pragma once

#include <QString>

namespace Platform {

// An amount of calendar time, unit by unit.
struct DateComponents {
    int year = 0;
    int month = 0;
    int weekOfMonth = 0;
    int day = 0;
};

// The Mac's date-components formatter for the units the program shows
// (years, months, weeks, days), in English: the short units style ("1 day",
// "2 wks", "3 mths", "1 yr") or the brief one, the same without the blank
// ("1day", "2wks"). The largest units that are not zero are shown, at most
// maximumUnitCount of them (0: all), joined by a blank.
class DateComponentsFormatter {
public:
    enum class UnitsStyle { Short, Brief };

    UnitsStyle unitsStyle = UnitsStyle::Short;
    int maximumUnitCount = 0;

    // Null when no unit is to be shown.
    QString stringFromDateComponents(const DateComponents& components) const;
};

} // namespace Platform
