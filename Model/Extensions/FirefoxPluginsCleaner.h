#pragma once

#include "Model/Extensions/BrowserFiles.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// Takes removed add-ons out of the first profile's "addons.json". One
// instance lives for one removal try: it reads the profile before the first
// add-on is removed, edits the document in memory for each, and writes it
// once when the try ends (resetShared), not while Firefox runs.
class FirefoxPluginsCleaner {
public:
    static std::shared_ptr<FirefoxPluginsCleaner> shared();
    // Writes what was edited and drops the shared instance.
    static void resetShared();

    FirefoxPluginsCleaner();
    const QString& firefoxRootPath() const { return m_firefoxRootPath; }
    const QString& profilePath() const { return m_profilePath; }
    const QString& addonsJSONPath() const { return m_addonsJSONPath; }

    // Nothing is removed when "addons.json" exists but cannot be read or
    // parsed, or Firefox runs. Without a profile there is nothing to edit.
    std::optional<Platform::Error> prepare();
    // Removes the first entry with the identifier; nothing when an entry
    // of "addons" is not an object.
    std::optional<Platform::Error> removeOccurancesOfAddonWithId(const QString& identifier);
    // Writes the edited document; nothing when there was no edit.
    void writeChanges();

private:
    std::mutex m_lock;
    QString m_firefoxRootPath;
    QString m_profilePath;
    QString m_addonsJSONPath;
    std::optional<BrowserFiles::Json> m_addonsJSON;
    bool m_read = false;
    bool m_edited = false;
};
