/*
 * Holds values by key in one map and sort orders in another, so storing or removing a value leaves
 * its order alone. The lookups that create go through one helper, which replaces a value of the
 * wrong kind. Orders come from the object's own map or from a shared read-only table, and sorted
 * output follows whichever is in use.
 */
#include "Core/JObject.h"

#include "Core/JArray.h"

#include <algorithm>
#include <utility>
#include <vector>

void JObject::setValue(const std::shared_ptr<JValue>& value, const QString& key)
{
    if (key.isNull())
        return;
    if (!value) {
        removeValueForKey(key);
        return;
    }
    m_content[key] = value;
}

void JObject::removeValueForKey(const QString& key)
{
    m_content.erase(key);
}

std::shared_ptr<JValue> JObject::valueForKey(const QString& key) const
{
    const auto found = m_content.find(key);
    return found == m_content.end() ? nullptr : found->second;
}

QStringList JObject::allKeys() const
{
    QStringList keys;
    keys.reserve(qsizetype(m_content.size()));
    for (const auto& entry : m_content)
        keys.append(entry.first);
    return keys;
}

std::vector<std::shared_ptr<JValue>> JObject::allValues() const
{
    std::vector<std::shared_ptr<JValue>> values;
    values.reserve(m_content.size());
    for (const auto& entry : m_content)
        values.push_back(entry.second);
    return values;
}

std::shared_ptr<JValue> JObject::customObjectForKey(
    const QString& key, const Validation& validation, const Creation& creation)
{
    if (key.isNull())
        return nullptr;
    std::shared_ptr<JValue> value = valueForKey(key);
    // Only the local pointer is cleared: the rejected value stays in the map unless the creation
    // supplies a replacement.
    if (validation && value && !validation(value))
        value = nullptr;
    if (creation && !value) {
        value = creation();
        if (value)
            setValue(value, key);
    }
    return value;
}

std::shared_ptr<JObject> JObject::objectForKey(const QString& key, bool* isCreated)
{
    if (isCreated)
        *isCreated = false;
    // A text under the key fails the check, so a new empty object takes its place and isCreated
    // becomes true.
    const auto value = customObjectForKey(
        key, [](const std::shared_ptr<JValue>& candidate) { return candidate->asObject() != nullptr; },
        [isCreated]() -> std::shared_ptr<JValue> {
            if (isCreated)
                *isCreated = true;
            return std::make_shared<JObject>();
        });
    return value ? value->asObject() : nullptr;
}

std::shared_ptr<JArray> JObject::arrayForKey(const QString& key, bool* isCreated)
{
    if (isCreated)
        *isCreated = false;
    const auto value = customObjectForKey(
        key, [](const std::shared_ptr<JValue>& candidate) { return candidate->asArray() != nullptr; },
        [isCreated]() -> std::shared_ptr<JValue> {
            if (isCreated)
                *isCreated = true;
            return std::make_shared<JArray>();
        });
    return value ? value->asArray() : nullptr;
}

void JObject::setSortOrder(uint64_t order, const QString& key)
{
    if (key.isNull())
        return;
    // Other objects may use the shared table, so it is copied before the write. With a=1 shared,
    // setting b=2 gives this object both orders and leaves the table with a alone. Dropping the
    // pointer makes getKeysSortOrder turn to the copy.
    if (m_sharedSortOrders)
        m_keysSortOrder = *std::exchange(m_sharedSortOrders, nullptr);
    m_keysSortOrder[key] = order;
}

void JObject::shareSortOrders(std::shared_ptr<const SortOrders> orders)
{
    // Cleared so that passing null leaves no orders at all, rather than bringing the old ones
    // back.
    m_keysSortOrder.clear();
    m_sharedSortOrders = std::move(orders);
}

uint64_t JObject::sortOrderValueForKey(const QString& key) const
{
    if (key.isNull())
        return NoSortOrder;
    const SortOrders& orders = getKeysSortOrder();
    const auto found = orders.find(key);
    return found == orders.end() ? NoSortOrder : found->second;
}

QStringList JObject::sortedKeys() const
{
    QStringList keys;
    keys.reserve(qsizetype(m_content.size()));
    // Keys a, b, c with orders 5, none, 2 come out as c, a, b, since none counts as the largest
    // number.
    forEachInSortOrder([&keys](const QString& key, const std::shared_ptr<JValue>&) { keys.append(key); });
    return keys;
}
