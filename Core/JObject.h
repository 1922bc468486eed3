#pragma once

#include "Core/JValue.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <vector>

// A keyed collection of values of a log tree. Each key may carry a sort
// order that decides where writers put it; the orders are kept apart from
// the values, so an order may be set before the value and survives its
// removal. A null key stands for "no key" and is ignored everywhere.
class JObject : public JValue {
public:
    // The order of a key that has none: after every key that has one.
    static constexpr uint64_t NoSortOrder = std::numeric_limits<uint64_t>::max();

    using Validation = std::function<bool(const std::shared_ptr<JValue>&)>;
    using Creation = std::function<std::shared_ptr<JValue>()>;

    const std::map<QString, std::shared_ptr<JValue>>& getContent() const { return m_content; }
    const std::map<QString, uint64_t>& getKeysSortOrder() const { return m_keysSortOrder; }

    // Storing none removes the key.
    void setValue(const std::shared_ptr<JValue>& value, const QString& key);
    void removeValueForKey(const QString& key);
    std::shared_ptr<JValue> valueForKey(const QString& key) const;

    QStringList allKeys() const;
    std::vector<std::shared_ptr<JValue>> allValues() const;
    std::size_t count() const { return m_content.size(); }

    // The value under the key when the validation accepts it (or when no
    // validation is given); otherwise whatever the creation makes, stored
    // under the key in place of what was there.
    std::shared_ptr<JValue> customObjectForKey(
        const QString& key, const Validation& validation, const Creation& creation);
    // The object (array) under the key, created when missing or of another
    // kind; isCreated tells which.
    std::shared_ptr<JObject> objectForKey(const QString& key, bool* isCreated = nullptr);
    std::shared_ptr<JArray> arrayForKey(const QString& key, bool* isCreated = nullptr);

    void setSortOrder(uint64_t order, const QString& key);
    uint64_t sortOrderValueForKey(const QString& key) const;
    // allKeys by ascending sort order; keys of equal order keep the map's
    // order among themselves.
    QStringList sortedKeys() const;

private:
    std::map<QString, std::shared_ptr<JValue>> m_content;
    std::map<QString, uint64_t> m_keysSortOrder;
};
