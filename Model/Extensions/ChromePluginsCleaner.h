#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <optional>

// Takes a removed extension out of its Chrome profile's "Preferences" and
// "Secure Preferences" (through V8Cleaner).
class ChromePluginsCleaner {
public:
    static ChromePluginsCleaner& shared();
    // Before the extension's files are removed: the identifiers must be
    // plain names, Chrome must not run, and its files must be readable.
    std::optional<Platform::Error> prepareCleanExtensionWithId(const QString& identifier, const QString& profile);
    std::optional<Platform::Error> cleanExtensionWithId(const QString& identifier, const QString& profile);
};
