#pragma once

#include "Core/BoolPreferenceItemBridge.h"
#include "Core/PreferenceItem.h"
#include "Core/RemoveMode.h"

#include <cstdint>
#include <memory>

// The application's preference items, one process-wide item each, created
// on first use, and the operations through which views and models reach
// them.
class UserDefaultsSettings {
public:
    static std::shared_ptr<BoolPreferenceItemBridge> extensionSelectionConfirmIsSuppressed_bridge();
    static std::shared_ptr<BoolPreferenceItemBridge> browserExtensionSelectionConfirmIsSuppressed_bridge();
    static std::shared_ptr<BoolPreferenceItemBridge> showSuggestionToAddRunningAppFolderIntoLocations_bridge();
    // The item itself, for those who listen to it.
    static std::shared_ptr<PreferenceItem<bool>> showSuggestionToAddRunningAppFolderPreference();

    // shell unless the stored mode is 0.
    static RemoveMode fileRemoveMode();

    // True unless every arrow of the flags has already bounced.
    static bool shouldApplyBouncingAnimationForArrow(uint64_t arrows);
    // Enabled lets the arrows bounce again; disabled marks them as bounced.
    static void setArrowType(uint64_t arrows, bool enabled);
    static void resetBouncingAnimationForTesting();

private:
    static PreferenceItem<uint64_t>& bouncingArrowSettings();
    static PreferenceItem<int64_t>& removeModeSetting();
};
