/*
 * Keeps a dictionary in memory between its archived form and access by key, and remembers whether
 * a key was set or removed since the flag was last cleared. The lock covers one call, not a
 * sequence of calls, and is not recursive, so methods here must not call each other while holding
 * it.
 */
#include "Model/Leftovers/ContentTrackingData.h"

#include "Platform/Foundation/KeyedArchive.h"

void ContentTrackingData::loadFromData(const std::optional<QByteArray>& data)
{
    std::lock_guard lock(m_lock);
    m_isLoaded = true;
    if (data) {
        const QVariant root = Platform::KeyedArchive::unarchivedObjectFromData(*data);
        if (root.typeId() == QMetaType::QVariantMap)
            m_storage = root.toMap();
    }
    if (!m_storage)
        m_storage = QVariantMap();
}

QByteArray ContentTrackingData::toData() const
{
    std::lock_guard lock(m_lock);
    return Platform::KeyedArchive::archivedDataWithRootObject(m_storage.value_or(QVariantMap()));
}

void ContentTrackingData::removeAllObjects()
{
    std::lock_guard lock(m_lock);
    if (m_storage)
        m_storage->clear();
}

void ContentTrackingData::setObject(const std::optional<QVariant>& value, const QString& key)
{
    // Only a null key is refused; an empty, non-null one is stored like others.
    if (key.isNull())
        return;
    std::lock_guard lock(m_lock);
    m_isChanged = true;
    if (!m_storage)
        m_storage = QVariantMap();
    if (value)
        m_storage->insert(key, *value);
    else
        m_storage->remove(key);
}

std::optional<QVariant> ContentTrackingData::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_lock);
    // contains tells a missing key from a stored invalid QVariant; value alone would return an
    // invalid one for both.
    if (!m_storage || !m_storage->contains(key))
        return std::nullopt;
    return m_storage->value(key);
}

bool ContentTrackingData::isLoaded() const
{
    std::lock_guard lock(m_lock);
    return m_isLoaded;
}

bool ContentTrackingData::isChanged() const
{
    std::lock_guard lock(m_lock);
    return m_isChanged;
}

void ContentTrackingData::removeChangedFlag()
{
    std::lock_guard lock(m_lock);
    m_isChanged = false;
}
