#pragma once

#include <QFont>

// Short names of the Helvetica Neue faces of the font factory.
class NSFontBrisko {
public:
    static QFont helveticaNeueOfSize(double size);
    static QFont helveticaNeueLightOfSize(double size);
    static QFont helveticaNeueMediumOfSize(double size);
};
