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

void V8SecurePreferences::removeExtensionWithId(const QString& identifier)
{
    const std::string id = identifier.toStdString();
    if (Json* protection = getProtectionSettings())
        protection->erase(id);
    if (Json* settings = getSecureSettings())
        settings->erase(id);
}

bool V8SecurePreferences::applyChanges(Platform::Error* error) const
{
    return BrowserFiles::replaceFile(m_path, BrowserFiles::dumpJson(m_json), error);
}
