/*
 * Takes every trace of one extension out of a browser's preferences document. The static entry
 * point parses the bytes, runs removeExtensionWithId on a temporary document and returns the new
 * text. The getters find the sections concerned and give null for one that is missing or of the
 * wrong type, which the removal then skips.
 */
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

std::optional<QByteArray> V8Preferences::removingExtensionWithId(
    const QByteArray& bytes, const QString& identifier, bool& changed)
{
    // Bytes that do not hold a JSON object give no result and leave changed untouched. Otherwise
    // text is returned even when nothing was removed, and changed tells the two cases apart.
    auto json = BrowserFiles::parseJson(bytes);
    if (!json || !json->is_object())
        return std::nullopt;
    // The path stays empty because this document lives only in memory for the edit.
    V8Preferences document(QString(), std::move(*json));
    changed = document.removeExtensionWithId(identifier);
    return BrowserFiles::dumpJson(document.m_json);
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
    // A "settings" key of the wrong type gives null below and does not fall back to "opsettings".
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

// Asks for an object because erasing by key throws on other JSON types; the same holds for
// getSettings and getCommands.
Json* V8Preferences::getMediaEngagement()
{
    return V8JsonPath::find(
        m_json, { "profile", "content_settings", "exceptions", "media_engagement" }, Json::value_t::object);
}

bool V8Preferences::removeExtensionWithId(const QString& identifier)
{
    const std::string id = identifier.toStdString();
    bool changed = false;
    if (Json* commands = getCommands()) {
        // The keys are copied first, since erasing while iterating over the object would
        // invalidate the iteration.
        std::vector<std::string> keys;
        for (const auto& [key, value] : commands->items())
            keys.push_back(key);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            const auto& entry = (*commands)[*key];
            // A command belongs to the extension when its key ends with the id: for id "abcd", the
            // key "x:abcd" has size 6 and is compared from position 2. The size test comes first
            // because the unsigned subtraction would wrap for a shorter key.
            const bool named = key->size() >= id.size() && key->compare(key->size() - id.size(), id.size(), id) == 0;
            // The second test catches commands that name the extension only in their value. entry
            // refers into the object, so it must not be used after the erase.
            if (named || BrowserFiles::textAt(entry, "extension") == identifier)
                changed |= commands->erase(*key) > 0;
        }
    }
    // Each section is handled whatever the earlier ones gave: |= only gathers the results, so one
    // match is enough to report a change.
    for (Json* list : { getToolbar(), getSidebar() }) {
        if (list)
            changed |= V8JsonPath::eraseEqualElements(*list, id);
    }
    if (Json* settings = getSettings())
        changed |= settings->erase(id) > 0;
    if (Json* media = getMediaEngagement())
        changed |= media->erase("chrome-extension://" + id + "/,*") > 0;
    return changed;
}
