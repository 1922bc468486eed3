#pragma once

#include <QDateTime>
#include <QString>

// Dates as the removal logs name their files.
class NSDateLogFactory {
public:
    // "yyyy-MM-dd HH.mm.ss" and the zone, in the user's time zone (no ":",
    // which the Finder shows as "/"); null for an invalid date.
    static QString dateToString(const QDateTime& date);
};
