#pragma once

#include "Model/Extensions/BrowserPluginExtItemType.h"
#include "Model/Extensions/V8Preferences.h"
#include "Model/Extensions/V8SecurePreferences.h"
#include "Platform/Foundation/FileVersionCache.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

// Edits the Chromium-family browsers' "Preferences" and "Secure
// Preferences" for the extensions a removal try removes. Before an
// extension's files are removed, its profile's files are checked (read and
// parsed, the browser not running); once its files are gone, each is edited
// as it is then: read afresh, the extension taken out, and written back only
// while it is still the version read (BrowserFiles::editFile). Whatever the
// browser or anyone else wrote during the removal stays, and a file that
// cannot be rewritten fails the extension whose entry it still holds.
//
// No parsed document is kept: a check remembers the version of the file it
// parsed, so that the next extension of the profile is not parsed again for
// its check while the file stays as it was.
class V8Cleaner {
public:
    static V8Cleaner& shared();

    // Checks the file now, so that nothing is removed when it cannot be read
    // or parsed, or its browser runs. A file that does not exist is nothing
    // to edit.
    std::optional<Platform::Error> preparePreferences(const QString& path, BrowserPluginExtItemType browser);
    std::optional<Platform::Error> prepareSecurePreferences(const QString& path, BrowserPluginExtItemType browser);
    std::optional<Platform::Error> cleanPreferencesForExtensionWithId(
        const QString& identifier, const QString& path, BrowserPluginExtItemType browser);
    std::optional<Platform::Error> cleanSecurePreferencesForExtensionWithId(
        const QString& identifier, const QString& path, BrowserPluginExtItemType browser);

    // At the end of a removal try: forgets the files checked in it.
    void resetIfNeeded();
    void resetFields();
    // A file was edited since the last reset.
    bool needToReset() const;

private:
    std::optional<Platform::Error> prepare(const QString& path, BrowserPluginExtItemType browser);
    std::optional<Platform::Error> clean(
        const QString& path, BrowserPluginExtItemType browser, const BrowserFiles::Edit& edit);

    mutable std::mutex m_lock;
    // The version of each file a check parsed.
    std::map<QString, Platform::FileVersion> m_checked;
    bool m_needToReset = false;
};
