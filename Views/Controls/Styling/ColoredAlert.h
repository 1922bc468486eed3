#pragma once

#include "Platform/UI/Alert.h"

#include <functional>
#include <memory>

// The program's way of making alerts (the coloured-alert extension of the
// platform alert): the classic form with a default, an alternate and an
// other button, answering 1, 0 and -1, whose content draws through a layer
// of its own. Callers run the result as a sheet or modally. Alerts keep
// the platform's light look.
class ColoredAlert {
public:
    using InitBlock = std::function<void(Platform::Alert& alert)>;

    static std::shared_ptr<Platform::Alert> ColoredAlertWithMessageText(
        const QString& message, const QString& defaultButton, const QString& informativeText);
    static std::shared_ptr<Platform::Alert> ColoredAlertWithMessageText(const QString& message,
        const QString& defaultButton, const QString& alternateButton, const QString& informativeText);
    static std::shared_ptr<Platform::Alert> ColoredAlertWithMessageText(const QString& message,
        const QString& defaultButton, const QString& alternateButton, const QString& otherButton,
        const QString& informativeText);
    // A null alternate or other title adds no button, a null default title
    // gives the platform's "OK"; the set-up block, when given, adjusts the
    // alert before it is returned.
    static std::shared_ptr<Platform::Alert> ColoredAlertWithMessageText(const QString& message,
        const QString& defaultButton, const QString& alternateButton, const QString& otherButton,
        const QString& informativeText, const InitBlock& initBlock);

    // The same treatment for an alert made another way.
    static void applyDarkColorCustomizationIfNeeded(Platform::Alert& alert);
    static void addLayerForContentView(Platform::Alert& alert);
};
