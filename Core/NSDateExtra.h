#pragma once

#include <QDateTime>
#include <QString>

// Dates as the applications list and the information bar show them.
class NSDateExtra {
public:
    // The user's medium date style without time; the empty string for the
    // 1970 epoch, which the program uses for an unknown date.
    static QString localizedShortStringDate(const QDateTime& date);
};
