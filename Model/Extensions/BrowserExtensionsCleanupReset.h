#pragma once

#include "Model/Removal/BrowserCleanupReset.h"

// At the end of a removal try the browsers' clean-ups forget what they
// found and checked in it (each edit was written when it was made), so that
// the next try looks at the files afresh.
class BrowserExtensionsCleanupReset : public BrowserCleanupReset {
public:
    void resetSharedFirefoxPluginsCleaner() override;
    void resetV8CleanerIfNeeded() override;
};
