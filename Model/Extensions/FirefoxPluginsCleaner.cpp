/*
 * Keeps one cleaner per removal try and uses it to take add-ons out of the profile's
 * "addons.json". prepare finds the file once and checks that it can be edited.
 * removeOccurancesOfAddonWithId repeats that check before each removal, then hands
 * removingAddonWithId to BrowserFiles::editFile as the change to apply to the file's bytes. m_lock
 * guards the paths and the checked version, while a separate static lock guards the shared
 * instance.
 */
#include "Model/Extensions/FirefoxPluginsCleaner.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/FirefoxProfiles.h"
#include "Model/Extensions/V8JsonPath.h"

#include <QFileInfo>

#include <algorithm>

namespace {

std::mutex& sharedLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<FirefoxPluginsCleaner>& sharedCleaner()
{
    static std::shared_ptr<FirefoxPluginsCleaner> cleaner;
    return cleaner;
}

} // namespace

std::shared_ptr<FirefoxPluginsCleaner> FirefoxPluginsCleaner::shared()
{
    const std::lock_guard guard(sharedLock());
    if (!sharedCleaner())
        sharedCleaner() = std::make_shared<FirefoxPluginsCleaner>();
    return sharedCleaner();
}

void FirefoxPluginsCleaner::resetShared()
{
    // Only the static reference is dropped; a caller that still holds the old cleaner can go on
    // using it.
    const std::lock_guard guard(sharedLock());
    sharedCleaner().reset();
}

FirefoxPluginsCleaner::FirefoxPluginsCleaner()
    : m_firefoxRootPath(FirefoxProfiles::firefoxRootPath())
{
}

std::optional<Platform::Error> FirefoxPluginsCleaner::prepare()
{
    const std::lock_guard guard(m_lock);
    if (!m_found) {
        // Set before the lookup, so that an instance which found no profile does not search again.
        m_found = true;
        m_profilePath = FirefoxProfiles::firstProfilePath(m_firefoxRootPath);
        if (!m_profilePath.isNull())
            m_addonsJSONPath = PathsGenerator::joinPath(m_profilePath, QStringLiteral("addons.json"));
    }
    if (m_addonsJSONPath.isNull())
        return std::nullopt;
    const QFileInfo file(m_addonsJSONPath);
    // exists() follows a link and is false for a dangling one, so a link is tested first and still
    // goes through the checks below.
    if (!file.isSymLink() && !file.exists())
        return std::nullopt;
    if (BrowserFiles::isBrowserRunning(BrowserPluginExtItemTypeFirefox))
        return BrowserFiles::browserRunningError(BrowserPluginExtItemTypeFirefox, m_addonsJSONPath);
    const auto before = Platform::FileVersion::ofEntry(m_addonsJSONPath, S_IFREG);
    if (before && m_checked == before)
        return std::nullopt;
    // Parsed for the check only: the edit reads the file as it is then.
    Platform::Error error;
    if (!V8JsonPath::readObject(m_addonsJSONPath, &error))
        return BrowserFiles::unreadableFileError(m_addonsJSONPath, error);
    // The version is kept only if it was the same before and after parsing; a file that changed
    // meanwhile is parsed again by the next call.
    if (before && Platform::FileVersion::ofEntry(m_addonsJSONPath, S_IFREG) == before)
        m_checked = before;
    return std::nullopt;
}

std::optional<Platform::Error> FirefoxPluginsCleaner::removeOccurancesOfAddonWithId(const QString& identifier)
{
    // Called before m_lock is taken below: prepare takes the same lock, which is not recursive.
    if (auto failure = prepare())
        return failure;
    QString path;
    {
        const std::lock_guard guard(m_lock);
        path = m_addonsJSONPath;
    }
    if (path.isNull() || identifier.isEmpty())
        return std::nullopt;
    return BrowserFiles::editFile(
        path, BrowserPluginExtItemTypeFirefox, [&identifier](const QByteArray& bytes, bool& changed) {
            return removingAddonWithId(bytes, identifier, changed);
        });
}

std::optional<QByteArray> FirefoxPluginsCleaner::removingAddonWithId(
    const QByteArray& bytes, const QString& identifier, bool& changed)
{
    changed = false;
    auto json = BrowserFiles::parseJson(bytes);
    if (!json || !json->is_object())
        return std::nullopt;
    auto* addons = V8JsonPath::find(*json, { "addons" }, BrowserFiles::Json::value_t::array);
    // The input bytes are returned as they came, with `changed` false, so an unaffected file is
    // not formatted anew.
    if (!addons)
        return bytes;
    auto& elements = addons->get_ref<BrowserFiles::Json::array_t&>();
    if (!std::all_of(elements.begin(), elements.end(), [](const auto& element) { return element.is_object(); }))
        return bytes;
    const auto found = std::find_if(elements.begin(), elements.end(),
        [&identifier](const BrowserFiles::Json& element) { return BrowserFiles::textAt(element, "id") == identifier; });
    if (found == elements.end())
        return bytes;
    // Only the first match goes: removing "b" from the identifiers a, b, b leaves a, b.
    elements.erase(found);
    changed = true;
    return BrowserFiles::dumpJson(*json);
}
