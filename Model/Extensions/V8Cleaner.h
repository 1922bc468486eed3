#pragma once

#include "Model/Extensions/BrowserPluginExtItemType.h"
#include "Model/Extensions/V8Preferences.h"
#include "Model/Extensions/V8SecurePreferences.h"

#include <QString>

#include <map>
#include <mutex>
#include <optional>

// Edits the Chromium-family browsers' "Preferences" and "Secure
// Preferences" for the extensions a removal try removed. A document is read
// once per try, before the first of its extensions is removed, edited in
// memory for each, and written once when the try ends (resetIfNeeded), not
// while its browser runs.
class V8Cleaner {
public:
    static V8Cleaner& shared();

    // Reads the document now, so that nothing is removed when it cannot be
    // read or parsed. A file that does not exist is nothing to edit.
    std::optional<Platform::Error> preparePreferences(const QString& path, BrowserPluginExtItemType browser);
    std::optional<Platform::Error> prepareSecurePreferences(const QString& path, BrowserPluginExtItemType browser);
    std::optional<Platform::Error> cleanPreferencesForExtensionWithId(
        const QString& identifier, const QString& path, BrowserPluginExtItemType browser);
    std::optional<Platform::Error> cleanSecurePreferencesForExtensionWithId(
        const QString& identifier, const QString& path, BrowserPluginExtItemType browser);

    // At the end of a removal try: writes every edited document once, then
    // forgets them all, when anything was edited since the last reset.
    void resetIfNeeded();
    // Forgets every document without writing.
    void resetFields();
    bool needToReset() const;

private:
    template <class Document> struct Entry {
        std::optional<Document> document; // none: the file does not exist
        BrowserPluginExtItemType browser = BrowserPluginExtItemTypeChrome;
        bool edited = false;
    };
    template <class Document>
    std::optional<Platform::Error> prepare(
        std::map<QString, Entry<Document>>& documents, const QString& path, BrowserPluginExtItemType browser);
    template <class Document>
    std::optional<Platform::Error> clean(std::map<QString, Entry<Document>>& documents, const QString& identifier,
        const QString& path, BrowserPluginExtItemType browser);
    template <class Document> static void write(const std::map<QString, Entry<Document>>& documents);

    mutable std::mutex m_lock;
    std::map<QString, Entry<V8Preferences>> m_preferencesForPath;
    std::map<QString, Entry<V8SecurePreferences>> m_securePreferencesForPath;
    bool m_needToReset = false;
};
