/*
 * Hands out shared preference items and the bridges built over them, and turns two stored numbers
 * into answers: a remove mode, and a set of arrow flags in which a set bit means the arrow has
 * bounced. Both arrow methods go through the same item, so what one stores the other tests next.
 */
#include "Core/UserDefaultsSettings.h"

namespace {

std::shared_ptr<PreferenceItem<bool>> extensionSelectionConfirmIsSuppressedItem()
{
    static const auto item
        = std::make_shared<PreferenceItem<bool>>(QStringLiteral("extensionSelectionConfirmIsSuppressed"), false);
    return item;
}

std::shared_ptr<PreferenceItem<bool>> browserExtensionSelectionConfirmIsSuppressedItem()
{
    static const auto item
        = std::make_shared<PreferenceItem<bool>>(QStringLiteral("browserExtensionSelectionConfirmIsSuppressed"), false);
    return item;
}

} // namespace

std::shared_ptr<BoolPreferenceItemBridge> UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()
{
    static const auto bridge = std::make_shared<BoolPreferenceItemBridge>(extensionSelectionConfirmIsSuppressedItem());
    return bridge;
}

std::shared_ptr<BoolPreferenceItemBridge> UserDefaultsSettings::browserExtensionSelectionConfirmIsSuppressed_bridge()
{
    static const auto bridge
        = std::make_shared<BoolPreferenceItemBridge>(browserExtensionSelectionConfirmIsSuppressedItem());
    return bridge;
}

std::shared_ptr<PreferenceItem<bool>> UserDefaultsSettings::showSuggestionToAddRunningAppFolderPreference()
{
    static const auto item = std::make_shared<PreferenceItem<bool>>(
        QStringLiteral("showSuggestionToAddRunningAppFolderIntoLocations"), true);
    return item;
}

std::shared_ptr<BoolPreferenceItemBridge>
UserDefaultsSettings::showSuggestionToAddRunningAppFolderIntoLocations_bridge()
{
    // Built over the very item that the preference method above hands out, so the bridge and the
    // item's listeners share one object.
    static const auto bridge
        = std::make_shared<BoolPreferenceItemBridge>(showSuggestionToAddRunningAppFolderPreference());
    return bridge;
}

PreferenceItem<uint64_t>& UserDefaultsSettings::bouncingArrowSettings()
{
    static const auto item
        = std::make_shared<PreferenceItem<uint64_t>>(QStringLiteral("View:BouncingArrowSettings"), 0);
    return *item;
}

PreferenceItem<int64_t>& UserDefaultsSettings::removeModeSetting()
{
    // Starting from 1, fileRemoveMode() answers shell until a 0 is stored.
    static const auto item = std::make_shared<PreferenceItem<int64_t>>(QStringLiteral("Remove:RemoveMode"), 1);
    return *item;
}

RemoveMode UserDefaultsSettings::fileRemoveMode()
{
    return removeModeSetting().value() == 0 ? RemoveMode::finder : RemoveMode::shell;
}

bool UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(uint64_t arrows)
{
    // With binary 01 stored, arrows 11 leave 01, which differs from 11: true, as one arrow has yet
    // to bounce. Flags of 0 answer false.
    return (arrows & bouncingArrowSettings().value()) != arrows;
}

void UserDefaultsSettings::setArrowType(uint64_t arrows, bool enabled)
{
    PreferenceItem<uint64_t>& item = bouncingArrowSettings();
    const uint64_t stored = item.value();
    // Touches only the given bits: with binary 110 stored, disabling 001 stores 111, and enabling
    // 010 stores 100.
    item.setValue(enabled ? (stored & ~arrows) : (stored | arrows));
}

void UserDefaultsSettings::resetBouncingAnimationForTesting()
{
    // With every bit cleared, any nonzero flags bounce again.
    bouncingArrowSettings().setValue(0);
}
