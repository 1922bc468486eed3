#include "Model/Extensions/FirefoxPluginsCleaner.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/FirefoxProfiles.h"
#include "Model/Extensions/V8JsonPath.h"

#include <QDebug>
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
    std::shared_ptr<FirefoxPluginsCleaner> cleaner;
    {
        const std::lock_guard guard(sharedLock());
        cleaner = std::exchange(sharedCleaner(), nullptr);
    }
    if (cleaner)
        cleaner->writeChanges();
}

FirefoxPluginsCleaner::FirefoxPluginsCleaner()
    : m_firefoxRootPath(FirefoxProfiles::firefoxRootPath())
{
}

std::optional<Platform::Error> FirefoxPluginsCleaner::prepare()
{
    const std::lock_guard guard(m_lock);
    if (m_read)
        return std::nullopt;
    m_profilePath = FirefoxProfiles::firstProfilePath(m_firefoxRootPath);
    if (m_profilePath.isNull()) {
        m_read = true;
        return std::nullopt;
    }
    const QString path = PathsGenerator::joinPath(m_profilePath, QStringLiteral("addons.json"));
    if (!QFileInfo(path).isSymLink() && !QFileInfo::exists(path)) {
        m_read = true;
        return std::nullopt;
    }
    if (BrowserFiles::isBrowserRunning(BrowserPluginExtItemTypeFirefox))
        return BrowserFiles::browserRunningError(BrowserPluginExtItemTypeFirefox, path);
    Platform::Error error;
    auto json = V8JsonPath::readObject(path, &error);
    if (!json)
        return BrowserFiles::unreadableFileError(path, error);
    m_addonsJSONPath = path;
    m_addonsJSON = std::move(json);
    m_read = true;
    return std::nullopt;
}

std::optional<Platform::Error> FirefoxPluginsCleaner::removeOccurancesOfAddonWithId(const QString& identifier)
{
    if (auto failure = prepare())
        return failure;
    const std::lock_guard guard(m_lock);
    if (!m_addonsJSON || identifier.isEmpty())
        return std::nullopt;
    auto* addons = V8JsonPath::find(*m_addonsJSON, { "addons" }, BrowserFiles::Json::value_t::array);
    if (!addons)
        return std::nullopt;
    auto& elements = addons->get_ref<BrowserFiles::Json::array_t&>();
    if (!std::all_of(elements.begin(), elements.end(), [](const auto& element) { return element.is_object(); }))
        return std::nullopt;
    const auto found = std::find_if(elements.begin(), elements.end(),
        [&identifier](const BrowserFiles::Json& element) { return BrowserFiles::textAt(element, "id") == identifier; });
    if (found == elements.end())
        return std::nullopt;
    elements.erase(found);
    m_edited = true;
    return std::nullopt;
}

void FirefoxPluginsCleaner::writeChanges()
{
    const std::lock_guard guard(m_lock);
    if (!m_edited || !m_addonsJSON || m_addonsJSONPath.isNull())
        return;
    m_edited = false;
    if (BrowserFiles::isBrowserRunning(BrowserPluginExtItemTypeFirefox)) {
        qWarning().noquote() << BrowserFiles::browserRunningError(BrowserPluginExtItemTypeFirefox, m_addonsJSONPath)
                                    .localizedDescription();
        return;
    }
    Platform::Error error;
    if (!BrowserFiles::replaceFile(m_addonsJSONPath, BrowserFiles::dumpJson(*m_addonsJSON), &error))
        qWarning().noquote() << "The browser's file" << m_addonsJSONPath
                             << "was not rewritten:" << error.localizedDescription();
}
