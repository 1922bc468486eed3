#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <mutex>
#include <optional>

// The decoded content of one tracking file: a dictionary, stored as a keyed
// archive. The tracking queue and the main thread both reach it, so every
// operation holds the object's lock.
class ContentTrackingData {
public:
    // Marks the data loaded, whatever is given. Data that decodes to a
    // keyed archive of a dictionary becomes the storage; anything else
    // leaves the storage as it was, and no storage becomes an empty one.
    void loadFromData(const std::optional<QByteArray>& data);
    // The keyed archive of the storage.
    QByteArray toData() const;
    // Empties the storage; the changed flag stays as it is.
    void removeAllObjects();
    // Without a key nothing happens. Otherwise the data counts as changed
    // (also when the value is the one stored); no value removes the key.
    void setObject(const std::optional<QVariant>& value, const QString& key);
    // None when the key holds nothing.
    std::optional<QVariant> objectForKey(const QString& key) const;

    bool isLoaded() const;
    bool isChanged() const;
    void removeChangedFlag();

private:
    mutable std::mutex m_lock;
    std::optional<QVariantMap> m_storage;
    bool m_isLoaded = false;
    bool m_isChanged = false;
};
