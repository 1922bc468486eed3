/*
 * Edits Opera's preferences after an extension's removal, in a fixed order: check, edit, then
 * delete the backup. Each step runs after the one before succeeded, so a failure leaves the backup
 * in place. Both paths start under the home directory and can be replaced through the setters.
 */
#include "Model/Extensions/OperaPluginsCleaner.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/V8Cleaner.h"

#include <QFile>

#include <cerrno>

OperaPluginsCleaner& OperaPluginsCleaner::shared()
{
    static OperaPluginsCleaner cleaner;
    return cleaner;
}

OperaPluginsCleaner::OperaPluginsCleaner()
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    m_preferencesPath = PathsGenerator::joinPath(
        home, QStringLiteral("Library/Application Support/com.operasoftware.Opera/Preferences"));
    m_backupPath = PathsGenerator::joinPath(
        home, QStringLiteral("Library/Application Support/com.operasoftware.Opera/Preferences.backup"));
}

std::optional<Platform::Error> OperaPluginsCleaner::prepareCleanExtensionWithId(const QString& identifier)
{
    // The identifier must be a plain name; anything else ends with EINVAL before the preferences
    // are looked at.
    if (!BrowserFiles::isPlainName(identifier))
        return Platform::Error::posix(EINVAL, m_preferencesPath);
    return V8Cleaner::shared().preparePreferences(m_preferencesPath, BrowserPluginExtItemTypeOpera);
}

std::optional<Platform::Error> OperaPluginsCleaner::cleanExtensionWithId(const QString& identifier)
{
    // The check is repeated here, since things may have changed since an earlier call to prepare.
    if (auto failure = prepareCleanExtensionWithId(identifier))
        return failure;
    if (auto failure = V8Cleaner::shared().cleanPreferencesForExtensionWithId(
            identifier, m_preferencesPath, BrowserPluginExtItemTypeOpera))
        return failure;
    // Opera would bring the extension back from its backup: it goes once
    // "Preferences" no longer names the extension, never before.
    QFile::remove(m_backupPath);
    // No error is returned when there was no backup to delete.
    return std::nullopt;
}
