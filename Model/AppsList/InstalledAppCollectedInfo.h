#pragma once

#include <QString>

// An installed application as the statistics describe it; a null string is
// a value the bundle does not give.
struct InstalledAppCollectedInfo {
    QString bundleId;
    QString name;
    QString version;
};
