#pragma once

#include "Platform/UI/Color.h"

#include <QString>

#include <optional>

class QPixmap;

// How one element of the category switch looks: its name, tooltip, icon,
// the background of its area and the accessibility identifier of its icon.
struct CategorySwitchElementDisplaySettings {
    QString name;
    std::optional<QString> tooltip;
    std::optional<QString> iconName;
    // The icon while selected; none shows `iconName` in both states.
    std::optional<QString> selectedIconName;
    Platform::Color bgColor;
    std::optional<QString> accessibilityIdentifier;

    // The settings of a type; those of 0 for any other value.
    static CategorySwitchElementDisplaySettings settingsForType(unsigned type);
    // The name of the image to show in a state, none without one.
    std::optional<QString> iconForSelected(bool selected) const;
};
