#pragma once

#include <QString>

// Tool tips of the buttons of the main window's tool bar.
class ToolBarLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("ToolBarLocalizable");

    // The news, help-desk and support buttons.
    static QString newsTooltip();
    static QString helpDeskTooltip();
    static QString premiumSupportTooltip();
};
