#pragma once

#include <QFont>

// Short names of the Open Sans faces of the font factory.
class NSFontOpenSans {
public:
    static QFont openSansWithSize(double size);
    static QFont openSansSemiboldWithSize(double size);
    static QFont openSansBoldWithSize(double size);
};
