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

    // The bytes of a "Preferences" file without the extension; none when
    // they are no JSON object. `changed` tells whether it was named.
    static std::optional<QByteArray> removingExtensionWithId(
        const QByteArray& bytes, const QString& identifier, bool& changed);

    const QString& path() const { return m_path; }
    const BrowserFiles::Json& JSON() const { return m_json; }
    // Whether anything named the extension.
    bool removeExtensionWithId(const QString& identifier);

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
