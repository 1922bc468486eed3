#pragma once

#include <QString>

// The hint of the dots switcher of the guided tour.
class MultitabOverlayVCLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("MultitabOverlayVCLocalizable");

    static QString switchSlidesHint();
};
