/*
 * Takes one extension out of the two preference files of a Chrome profile, both by way of the
 * shared V8Cleaner. Cleaning first prepares both files, so a failure in preparing either one
 * returns before any cleaning starts. The first error met is returned, and no value means success.
 */
#include "Model/Extensions/ChromePluginsCleaner.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/BrowserFiles.h"
#include "Model/Extensions/ChromeExtensionsUtils.h"
#include "Model/Extensions/V8Cleaner.h"

#include <cerrno>

namespace {

QString preferencesPath(const QString& profile)
{
    return PathsGenerator::joinPath(ChromeExtensionsUtils::folderForProfile(profile), QStringLiteral("Preferences"));
}

QString securePreferencesPath(const QString& profile)
{
    return PathsGenerator::joinPath(
        ChromeExtensionsUtils::folderForProfile(profile), QStringLiteral("Secure Preferences"));
}

} // namespace

ChromePluginsCleaner& ChromePluginsCleaner::shared()
{
    static ChromePluginsCleaner cleaner;
    return cleaner;
}

std::optional<Platform::Error> ChromePluginsCleaner::prepareCleanExtensionWithId(
    const QString& identifier, const QString& profile)
{
    // Both names are checked before V8Cleaner gets a path, since the profile becomes part of it. A
    // refusal is EINVAL with the profile's folder.
    if (!BrowserFiles::isPlainName(identifier) || !BrowserFiles::isPlainName(profile))
        return Platform::Error::posix(EINVAL, ChromeExtensionsUtils::folderForProfile(profile));
    auto& cleaner = V8Cleaner::shared();
    if (auto failure = cleaner.preparePreferences(preferencesPath(profile), BrowserPluginExtItemTypeChrome))
        return failure;
    return cleaner.prepareSecurePreferences(securePreferencesPath(profile), BrowserPluginExtItemTypeChrome);
}

std::optional<Platform::Error> ChromePluginsCleaner::cleanExtensionWithId(
    const QString& identifier, const QString& profile)
{
    // Prepared again even if the caller did so earlier, as Chrome may have been started in
    // between.
    if (auto failure = prepareCleanExtensionWithId(identifier, profile))
        return failure;
    auto& cleaner = V8Cleaner::shared();
    // If this fails, "Secure Preferences" is not touched.
    if (auto failure = cleaner.cleanPreferencesForExtensionWithId(
            identifier, preferencesPath(profile), BrowserPluginExtItemTypeChrome))
        return failure;
    return cleaner.cleanSecurePreferencesForExtensionWithId(
        identifier, securePreferencesPath(profile), BrowserPluginExtItemTypeChrome);
}
