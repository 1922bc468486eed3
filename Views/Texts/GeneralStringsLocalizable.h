#pragma once

#include <QString>

// The one text shared by the rows of several file lists.
class GeneralStringsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("GeneralStringsLocalizable");

    // Tool tip of the reveal button of a file row.
    static QString revealInFinderButtonToolTip();
};
