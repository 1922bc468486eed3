#pragma once

#include "Model/Extensions/BrowserFiles.h"

#include <QString>

#include <optional>

// One Chrome "Secure Preferences" document: the extension's settings and
// their message authentication code are taken out; the other codes stay as
// they are.
class V8SecurePreferences {
public:
    static std::optional<V8SecurePreferences> initWithPath(const QString& path, Platform::Error* error = nullptr);
    V8SecurePreferences(QString path, BrowserFiles::Json json);

    // The bytes of a "Secure Preferences" file without the extension;
    // none when they are no JSON object. `changed` tells whether it was
    // named.
    static std::optional<QByteArray> removingExtensionWithId(
        const QByteArray& bytes, const QString& identifier, bool& changed);

    const QString& path() const { return m_path; }
    const BrowserFiles::Json& secureJSON() const { return m_json; }
    // Whether anything named the extension.
    bool removeExtensionWithId(const QString& identifier);

    BrowserFiles::Json* getSecureSettings();
    BrowserFiles::Json* getProtectionSettings();

private:
    QString m_path;
    BrowserFiles::Json m_json;
};
