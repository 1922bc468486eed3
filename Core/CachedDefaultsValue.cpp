/*
 * Keeps one user-defaults setting in memory and writes changes through to the store. The typed
 * getters go through value(), the typed savers through replaceAndSave and then saveValue.
 * forgetStoredValue merely raises a flag, and the next value() call reads the store again. One
 * mutex guards the cached value and the flag; the key and the default are constant and need no
 * lock.
 */
#include "Core/CachedDefaultsValue.h"

#include "Core/NSUserDefaultsExtra.h"
#include "Platform/Foundation/UserDefaults.h"

std::shared_ptr<CachedDefaultsValue> CachedDefaultsValue::initWithKey(const QString& key, const QVariant& defaultValue)
{
    if (key.isEmpty())
        return nullptr;
    return std::shared_ptr<CachedDefaultsValue>(new CachedDefaultsValue(key, defaultValue));
}

CachedDefaultsValue::CachedDefaultsValue(QString key, QVariant defaultValue)
    : m_key(std::move(key))
    , m_defaultValue(std::move(defaultValue))
{
    // The parameters have been moved from by now, so the members are used. No lock is needed:
    // nobody else has the object yet.
    const QVariant stored = Platform::UserDefaults::standardUserDefaults().objectForKey(m_key);
    m_value = stored.isValid() ? stored : m_defaultValue;
}

QVariant CachedDefaultsValue::value() const
{
    std::lock_guard lock(m_mutex);
    if (m_forgotten) {
        const QVariant stored = Platform::UserDefaults::standardUserDefaults().objectForKey(m_key);
        m_value = stored.isValid() ? stored : m_defaultValue;
        m_forgotten = false;
    }
    return m_value;
}

void CachedDefaultsValue::forgetStoredValue()
{
    std::lock_guard lock(m_mutex);
    m_forgotten = true;
}

bool CachedDefaultsValue::getBoolValue() const
{
    // Two steps: a current value that cannot be read as a bool gives way to the default, and if
    // that cannot either, to false.
    if (const auto current = NSUserDefaultsExtra::boolFromObject(value()))
        return *current;
    return NSUserDefaultsExtra::boolFromObject(m_defaultValue).value_or(false);
}

uint64_t CachedDefaultsValue::getUnsignedLongLongValue() const
{
    if (const auto current = NSUserDefaultsExtra::unsignedFromObject(value()))
        return *current;
    return NSUserDefaultsExtra::unsignedFromObject(m_defaultValue).value_or(0);
}

std::optional<QVariantList> CachedDefaultsValue::getArrayValue() const
{
    if (auto current = NSUserDefaultsExtra::arrayFromObject(value()))
        return current;
    return NSUserDefaultsExtra::arrayFromObject(m_defaultValue);
}

std::optional<QVariantMap> CachedDefaultsValue::getDictionaryValue() const
{
    if (auto current = NSUserDefaultsExtra::dictionaryFromObject(value()))
        return current;
    return NSUserDefaultsExtra::dictionaryFromObject(m_defaultValue);
}

void CachedDefaultsValue::saveBoolValue(bool value)
{
    replaceAndSave(QVariant(value));
}

void CachedDefaultsValue::saveUnsignedLongLongValue(uint64_t value)
{
    // Converted before it is cached, so that memory and store are given the same number.
    replaceAndSave(QVariant::fromValue<quint64>(NSUserDefaultsExtra::storableUnsigned(value)));
}

void CachedDefaultsValue::saveArrayValue(const std::optional<QVariantList>& value)
{
    replaceAndSave(value ? QVariant(*value) : QVariant());
}

void CachedDefaultsValue::saveDictionaryValue(const std::optional<QVariantMap>& value)
{
    replaceAndSave(value ? QVariant(*value) : QVariant());
}

void CachedDefaultsValue::replaceAndSave(const QVariant& value)
{
    {
        // The block ends the lock before saveValue, whose call of value() takes the same
        // non-recursive mutex and would deadlock. Clearing the flag keeps value() from replacing
        // the new value with the old stored one.
        std::lock_guard lock(m_mutex);
        m_value = value;
        m_forgotten = false;
    }
    saveValue();
}

void CachedDefaultsValue::saveValue()
{
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    defaults.setObject(m_key, value()); // an invalid value removes the key
    defaults.synchronize();
}
