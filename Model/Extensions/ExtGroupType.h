#pragma once

#include <cstdint>

// The kind of an extension group. The extension manager creates one group
// per kind 0 to 7, in this order; ExtGroupTypeNone has no group.
enum ExtGroupType : uint32_t {
    ExtGroupTypeLaunchAgents = 0,
    ExtGroupTypeLoginItems = 1,
    ExtGroupTypeInternetPlugins = 2,
    ExtGroupTypeWidgets = 3,
    ExtGroupTypeScreenSavers = 4,
    ExtGroupTypeBrowserExtensions = 5,
    ExtGroupTypePreferencePanes = 6,
    ExtGroupTypeInstallations = 7,
    ExtGroupTypeNone = 8,
};
