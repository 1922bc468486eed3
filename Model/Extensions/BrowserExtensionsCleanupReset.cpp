/*
 * Forwards each reset straight to the matching shared cleaner and keeps no state of its own
 * between calls.
 */
#include "Model/Extensions/BrowserExtensionsCleanupReset.h"

#include "Model/Extensions/FirefoxPluginsCleaner.h"
#include "Model/Extensions/V8Cleaner.h"

void BrowserExtensionsCleanupReset::resetSharedFirefoxPluginsCleaner()
{
    FirefoxPluginsCleaner::resetShared();
}

void BrowserExtensionsCleanupReset::resetV8CleanerIfNeeded()
{
    V8Cleaner::shared().resetIfNeeded();
}
