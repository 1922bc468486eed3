/*
 * Takes an extension out of a parsed JSON document held in m_json. The static form works on bytes:
 * it parses them, runs the same member edit and dumps the result without touching a file.
 * initWithPath starts from a file instead, and saving is left to the caller.
 */
#include "Model/Extensions/V8SecurePreferences.h"

#include "Model/Extensions/V8JsonPath.h"

using BrowserFiles::Json;

std::optional<V8SecurePreferences> V8SecurePreferences::initWithPath(const QString& path, Platform::Error* error)
{
    auto json = V8JsonPath::readObject(path, error);
    if (!json)
        return std::nullopt;
    return V8SecurePreferences(path, std::move(*json));
}

std::optional<QByteArray> V8SecurePreferences::removingExtensionWithId(
    const QByteArray& bytes, const QString& identifier, bool& changed)
{
    auto json = BrowserFiles::parseJson(bytes);
    if (!json || !json->is_object())
        return std::nullopt;
    V8SecurePreferences document(QString(), std::move(*json));
    // Reached once the bytes have parsed; on the early return above, changed keeps the caller's
    // value. The document is dumped even when nothing was removed.
    changed = document.removeExtensionWithId(identifier);
    return BrowserFiles::dumpJson(document.m_json);
}

V8SecurePreferences::V8SecurePreferences(QString path, Json json)
    : m_path(std::move(path))
    , m_json(std::move(json))
{
}

Json* V8SecurePreferences::getSecureSettings()
{
    return V8JsonPath::find(m_json, { "extensions", "settings" }, Json::value_t::object);
}

Json* V8SecurePreferences::getProtectionSettings()
{
    return V8JsonPath::find(m_json, { "protection", "macs", "extensions", "settings" }, Json::value_t::object);
}

bool V8SecurePreferences::removeExtensionWithId(const QString& identifier)
{
    const std::string id = identifier.toStdString();
    bool changed = false;
    // Each erase runs whatever the other found, since the identifier may be in one place alone.
    if (Json* protection = getProtectionSettings())
        changed |= protection->erase(id) > 0;
    if (Json* settings = getSecureSettings())
        changed |= settings->erase(id) > 0;
    return changed;
}
