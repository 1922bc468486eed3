#pragma once

#include <cstdint>

// The browsers whose extensions the program lists and removes.
enum BrowserPluginExtItemType : uint32_t {
    BrowserPluginExtItemTypeSafari = 0,
    BrowserPluginExtItemTypeChrome = 1,
    BrowserPluginExtItemTypeFirefox = 2,
    BrowserPluginExtItemTypeOpera = 3,
};
