#pragma once

#include <QString>

// Texts of the overlays onto which applications are dropped for removal.
class DragAndDropLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("DragAndDropLocalizable");

    // Both overlays always offer removal, so the flag has no wording of its
    // own: either value gives the texts of ableToRemoveApps set.
    // The centre text of the drop overlay, with the product's short name.
    static QString overlayTextWithAppName(const QString& appName, bool ableToRemoveApps);
    // The text of the overlay that comes up while an application is dragged
    // over the window.
    static QString autoAppearingOverlayWithAbleToRemoveApps(bool ableToRemoveApps);
};
