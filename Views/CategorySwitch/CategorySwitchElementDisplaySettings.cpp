/*
 * Holds the fixed look of the three categories: settingsForType fills a fresh struct for a type,
 * and iconForSelected later picks the icon for a state from it.
 */
#include "Views/CategorySwitch/CategorySwitchElementDisplaySettings.h"

#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"
#include "Views/Texts/AppModelLocalizable.h"

// Returns by value and looks the texts up during the call, so a caller that stores the result, as
// CategorySwitchElement does, keeps the texts of that moment. selectedIconName is left unset, so
// these settings give the same icon in both states.
CategorySwitchElementDisplaySettings CategorySwitchElementDisplaySettings::settingsForType(unsigned type)
{
    CategorySwitchElementDisplaySettings settings;
    switch (type) {
    case CategorySwitchRemains:
        settings.name = AppModelLocalizable::remainsTabName();
        settings.tooltip = AppModelLocalizable::remainsTabToolTip();
        settings.iconName = QStringLiteral("Icon_Remains");
        settings.bgColor = NSColorExtra::colorWithHexString(QStringLiteral("727272"));
        settings.accessibilityIdentifier = UIAccessibilityID::switchElementRemains();
        break;
    case CategorySwitchExtensions:
        settings.name = AppModelLocalizable::extensionsTabName();
        settings.tooltip = AppModelLocalizable::extensionsTabToolTip();
        settings.iconName = QStringLiteral("Icon_Extensions");
        settings.bgColor = NSColorExtra::colorWithHexString(QStringLiteral("56b9ce"));
        settings.accessibilityIdentifier = UIAccessibilityID::switchElementExtensions();
        break;
    // CategorySwitchApps has no case of its own and lands here together with unknown numbers, so a
    // type of 7 looks like Applications.
    default:
        settings.name = AppModelLocalizable::applicationsTabName();
        settings.tooltip = AppModelLocalizable::applicationsTabToolTip();
        settings.iconName = QStringLiteral("Icon_App");
        settings.bgColor = NSColorExtra::colorWithHexString(QStringLiteral("7b8ebb"));
        settings.accessibilityIdentifier = UIAccessibilityID::switchElementApplications();
        break;
    }
    return settings;
}

std::optional<QString> CategorySwitchElementDisplaySettings::iconForSelected(bool selected) const
{
    // The fallback depends on whether the optional is set, not on whether the named image exists.
    if (selected && selectedIconName)
        return selectedIconName;
    return iconName;
}
