#pragma once

#include "Model/Extensions/BrowserFiles.h"

#include <QString>

#include <optional>

// One Chromium-family "Preferences" document, parsed with its keys in their
// order, and the edits that make the browser forget an extension: its
// keyboard commands, its toolbar and sidebar places, its settings (Opera's
// "opsettings" when there are no "settings") and its media engagement.
class V8Preferences {
public:
    // None when the file cannot be read or is no JSON object.
    static std::optional<V8Preferences> initWithPath(const QString& path, Platform::Error* error = nullptr);
    V8Preferences(QString path, BrowserFiles::Json json);

    const QString& path() const { return m_path; }
    const BrowserFiles::Json& JSON() const { return m_json; }
    void removeExtensionWithId(const QString& identifier);
    bool applyChanges(Platform::Error* error = nullptr) const;

    // The parts the edits touch; none when missing or of another kind.
    BrowserFiles::Json* getToolbar();
    BrowserFiles::Json* getSidebar();
    BrowserFiles::Json* getSettings();
    BrowserFiles::Json* getCommands();
    BrowserFiles::Json* getMediaEngagement();

private:
    QString m_path;
    BrowserFiles::Json m_json;
};
