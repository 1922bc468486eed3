#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <optional>

// Takes a removed extension out of Opera's "Preferences" (through
// V8Cleaner) and deletes its "Preferences.backup", which Opera would
// otherwise restore it from.
class OperaPluginsCleaner {
public:
    static OperaPluginsCleaner& shared();
    OperaPluginsCleaner();

    const QString& preferencesPath() const { return m_preferencesPath; }
    void setPreferencesPath(const QString& path) { m_preferencesPath = path; }
    const QString& backupPath() const { return m_backupPath; }
    void setBackupPath(const QString& path) { m_backupPath = path; }

    std::optional<Platform::Error> prepareCleanExtensionWithId(const QString& identifier);
    std::optional<Platform::Error> cleanExtensionWithId(const QString& identifier);

private:
    QString m_preferencesPath;
    QString m_backupPath;
};
