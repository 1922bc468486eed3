#pragma once

#include "Core/JValue.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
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

    using SortOrders = std::map<QString, uint64_t>;

    JObject()
        : JValue(Kind::Object)
    {
    }

    const std::map<QString, std::shared_ptr<JValue>>& getContent() const { return m_content; }
    const SortOrders& getKeysSortOrder() const { return m_sharedSortOrders ? *m_sharedSortOrders : m_keysSortOrder; }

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
    // Takes the orders of many objects of one shape (a log has thousands of
    // records with the same keys) without a copy of their own, in place of
    // any set before; a later setSortOrder copies them first.
    void shareSortOrders(std::shared_ptr<const SortOrders> orders);
    uint64_t sortOrderValueForKey(const QString& key) const;
    // allKeys by ascending sort order; keys of equal order keep the map's
    // order among themselves.
    QStringList sortedKeys() const;
    // visit(key, value) for each entry in the order of sortedKeys, without
    // making the list (a writer goes through thousands of small objects).
    template <typename Visit> void forEachInSortOrder(const Visit& visit) const;

private:
    std::map<QString, std::shared_ptr<JValue>> m_content;
    SortOrders m_keysSortOrder;
    // When set, the orders instead of m_keysSortOrder (never written).
    std::shared_ptr<const SortOrders> m_sharedSortOrders;
};

template <typename Visit> void JObject::forEachInSortOrder(const Visit& visit) const
{
    using Ordered = std::pair<uint64_t, const std::pair<const QString, std::shared_ptr<JValue>>*>;
    // The few keys of a record are put in place one by one, on the stack.
    constexpr std::size_t kFewKeys = 16;
    if (m_content.size() <= kFewKeys) {
        std::array<Ordered, kFewKeys> few;
        std::size_t count = 0;
        for (const auto& entry : m_content) {
            const Ordered next { sortOrderValueForKey(entry.first), &entry };
            std::size_t at = count++;
            for (; at > 0 && few[at - 1].first > next.first; --at)
                few[at] = few[at - 1];
            few[at] = next;
        }
        for (std::size_t index = 0; index < count; ++index)
            visit(few[index].second->first, few[index].second->second);
        return;
    }
    std::vector<Ordered> ordered;
    ordered.reserve(m_content.size());
    for (const auto& entry : m_content)
        ordered.emplace_back(sortOrderValueForKey(entry.first), &entry);
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) { return a.first < b.first; });
    for (const Ordered& entry : ordered)
        visit(entry.second->first, entry.second->second);
}
