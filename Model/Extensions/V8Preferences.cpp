#include "Model/Extensions/V8Preferences.h"

#include "Model/Extensions/V8JsonPath.h"

using BrowserFiles::Json;

std::optional<V8Preferences> V8Preferences::initWithPath(const QString& path, Platform::Error* error)
{
    auto json = V8JsonPath::readObject(path, error);
    if (!json)
        return std::nullopt;
    return V8Preferences(path, std::move(*json));
}

V8Preferences::V8Preferences(QString path, Json json)
    : m_path(std::move(path))
    , m_json(std::move(json))
{
}

Json* V8Preferences::getToolbar()
{
    return V8JsonPath::find(m_json, { "extensions", "toolbar" }, Json::value_t::array);
}

Json* V8Preferences::getSidebar()
{
    return V8JsonPath::find(m_json, { "extensions", "sidebar" }, Json::value_t::array);
}

Json* V8Preferences::getSettings()
{
    Json* extensions = V8JsonPath::find(m_json, { "extensions" }, Json::value_t::object);
    if (!extensions)
        return nullptr;
    // Opera keeps them under "opsettings", when there are no "settings".
    if (extensions->contains("settings"))
        return V8JsonPath::find(*extensions, { "settings" }, Json::value_t::object);
    return V8JsonPath::find(*extensions, { "opsettings" }, Json::value_t::object);
}

Json* V8Preferences::getCommands()
{
    return V8JsonPath::find(m_json, { "extensions", "commands" }, Json::value_t::object);
}

Json* V8Preferences::getMediaEngagement()
{
    return V8JsonPath::find(
        m_json, { "profile", "content_settings", "exceptions", "media_engagement" }, Json::value_t::object);
}

void V8Preferences::removeExtensionWithId(const QString& identifier)
{
    const std::string id = identifier.toStdString();
    if (Json* commands = getCommands()) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : commands->items())
            keys.push_back(key);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            const auto& entry = (*commands)[*key];
            const bool named = key->size() >= id.size() && key->compare(key->size() - id.size(), id.size(), id) == 0;
            if (named || BrowserFiles::textAt(entry, "extension") == identifier)
                commands->erase(*key);
        }
    }
    for (Json* list : { getToolbar(), getSidebar() }) {
        if (list)
            V8JsonPath::eraseEqualElements(*list, id);
    }
    if (Json* settings = getSettings())
        settings->erase(id);
    if (Json* media = getMediaEngagement())
        media->erase("chrome-extension://" + id + "/,*");
}

bool V8Preferences::applyChanges(Platform::Error* error) const
{
    return BrowserFiles::replaceFile(m_path, BrowserFiles::dumpJson(m_json), error);
}
