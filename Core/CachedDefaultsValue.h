#pragma once

#include "Core/RememberedSetting.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

// One setting of the standard user defaults read once and then kept in
// memory: the store is never read again, and the value changes only through
// this object's own saves, which write through. Readers on any thread see
// the old or the new value whole.
class CachedDefaultsValue : public RememberedSetting {
public:
    // None for an empty key. Reads the stored object now; the default stands
    // in when nothing is stored.
    static std::shared_ptr<CachedDefaultsValue> initWithKey(const QString& key, const QVariant& defaultValue);

    const QString& key() const { return m_key; }
    QVariant value() const;
    const QVariant& defaultValue() const { return m_defaultValue; }

    // The value when it is of the kind, else the default when that is, else
    // false, 0 or none (kinds as NSUserDefaultsExtra reads them).
    bool getBoolValue() const;
    uint64_t getUnsignedLongLongValue() const;
    std::optional<QVariantList> getArrayValue() const;
    std::optional<QVariantMap> getDictionaryValue() const;

    void saveBoolValue(bool value);
    void saveUnsignedLongLongValue(uint64_t value);
    // None removes the key.
    void saveArrayValue(const std::optional<QVariantList>& value);
    void saveDictionaryValue(const std::optional<QVariantMap>& value);

    // Stores the value under the key (removes the key when there is none)
    // and synchronises.
    void saveValue();

protected:
    void forgetStoredValue() override;

private:
    CachedDefaultsValue(QString key, QVariant defaultValue);
    void replaceAndSave(const QVariant& value);

    const QString m_key;
    mutable std::mutex m_mutex;
    mutable QVariant m_value;
    mutable bool m_forgotten = false; // read again at the next use
    const QVariant m_defaultValue;
};
