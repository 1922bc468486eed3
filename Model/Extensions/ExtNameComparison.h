#pragma once

#include <QString>

// Names of extensions compared as the Finder orders them: ignoring case,
// numbers inside names by their value. Any thread.
class ExtNameComparison {
public:
    // Negative, zero or positive as the first comes before, with or after
    // the second.
    static int compare(const QString& left, const QString& right);
};
