/*
 * Builds the paths of Chrome's data folder and of the profiles in it, and reads the profile names
 * from the JSON file "Local State". Reading and parsing are separate, so the parser also works on
 * bytes that come from elsewhere.
 */
#include "Model/Extensions/ChromeExtensionsUtils.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/BrowserFiles.h"

QString ChromeExtensionsUtils::chromeAppSupportFolderPath()
{
    return PathsGenerator::joinPath(
        PathsGenerator::GetInstance().getHomeDirectory(), QStringLiteral("Library/Application Support/Google/Chrome"));
}

QString ChromeExtensionsUtils::folderForProfile(const QString& profileName)
{
    return PathsGenerator::joinPath(chromeAppSupportFolderPath(), profileName);
}

QStringList ChromeExtensionsUtils::getProfiles()
{
    const auto bytes = BrowserFiles::read(chromeAppSupportFolderPath() + QStringLiteral("/Local State"));
    // An unreadable file gives the same empty list as one without profiles.
    return bytes ? profilesFromLocalState(*bytes) : QStringList();
}

QStringList ChromeExtensionsUtils::profilesFromLocalState(const QByteArray& bytes)
{
    const auto state = BrowserFiles::parseJson(bytes);
    if (!state || !state->is_object())
        return {};
    const auto profile = state->find("profile");
    if (profile == state->end() || !profile->is_object())
        return {};
    // The keys of this object are the folder names and the values are not needed: {"Default": {},
    // "Profile 1": {}} gives "Default" and "Profile 1". A missing or non-object level on the way
    // ends in an empty list.
    const auto cache = profile->find("info_cache");
    if (cache == profile->end() || !cache->is_object())
        return {};
    QStringList profiles;
    for (const auto& [key, value] : cache->items()) {
        (void)value;
        const QString name = QString::fromStdString(key);
        // A profile is a folder of Chrome's own: its name is never a path.
        if (BrowserFiles::isPlainName(name) && !profiles.contains(name))
            profiles.append(name);
    }
    return profiles;
}
