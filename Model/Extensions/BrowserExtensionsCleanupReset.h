#pragma once

#include "Model/Removal/BrowserCleanupReset.h"

// At the end of a removal try the browsers' clean-ups write what they
// edited, once per file, and forget it.
class BrowserExtensionsCleanupReset : public BrowserCleanupReset {
public:
    void resetSharedFirefoxPluginsCleaner() override;
    void resetV8CleanerIfNeeded() override;
};
