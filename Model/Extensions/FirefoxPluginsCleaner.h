#pragma once

#include "Model/Extensions/BrowserFiles.h"
#include "Platform/Foundation/FileVersionCache.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

// Takes removed add-ons out of the first profile's "addons.json". One
// instance lives for one removal try: it finds the profile and checks its
// file before the first add-on is removed; each add-on whose files are gone
// is then taken out of the file as it is at that moment, written back only
// while it is still the version read (BrowserFiles::editFile), never while
// Firefox runs.
class FirefoxPluginsCleaner {
public:
    static std::shared_ptr<FirefoxPluginsCleaner> shared();
    // Drops the shared instance: the next try finds the profile again.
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

    // The bytes of an "addons.json" without the first entry with the
    // identifier; none when they are no JSON object. `changed` tells
    // whether an entry went.
    static std::optional<QByteArray> removingAddonWithId(
        const QByteArray& bytes, const QString& identifier, bool& changed);

private:
    std::mutex m_lock;
    QString m_firefoxRootPath;
    QString m_profilePath;
    QString m_addonsJSONPath;
    bool m_found = false;
    // The version of the file the last check parsed.
    std::optional<Platform::FileVersion> m_checked;
};
