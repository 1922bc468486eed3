#pragma once

// The clean-up of removed browser extensions keeps what it read of the
// browsers' files for the whole of one removal try: the shared Firefox
// add-on cleaner its profile's "addons.json", the Chromium-family cleaner
// the preference documents it edited. Every try ends by having both forget
// them (also a try that removed nothing), so that the next try reads the
// files as they are then.
//
// The extensions' browser clean-up implements this and registers itself
// with MultyStepRemover::setBrowserCleanupReset; with nothing registered
// there is nothing to forget. The finish of a try calls the Firefox reset
// first, then the Chromium-family one, on the main thread.
class BrowserCleanupReset {
public:
    virtual ~BrowserCleanupReset() = default;

    // Drops the shared Firefox add-on cleaner: the next use makes a new one.
    virtual void resetSharedFirefoxPluginsCleaner() = 0;
    // Has the shared Chromium-family cleaner forget its preference
    // documents, when a clean-up edited one since the last reset.
    virtual void resetV8CleanerIfNeeded() = 0;
};
