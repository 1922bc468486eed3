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

    const QString& path() const { return m_path; }
    const BrowserFiles::Json& secureJSON() const { return m_json; }
    void removeExtensionWithId(const QString& identifier);
    bool applyChanges(Platform::Error* error = nullptr) const;

    BrowserFiles::Json* getSecureSettings();
    BrowserFiles::Json* getProtectionSettings();

private:
    QString m_path;
    BrowserFiles::Json m_json;
};
