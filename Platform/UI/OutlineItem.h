#pragma once

#include <QHashFunctions>

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Platform {

// One item of an outline, held by identity: the model object a row shows.
// The outline keeps the object alive while a row shows it. An item answers
// its object only as the type it was stored as; screens that store a base
// class cast further themselves. The null item is the outline's root.
class OutlineItem {
public:
    OutlineItem() = default;

    template <class T> static OutlineItem of(std::shared_ptr<T> object)
    {
        OutlineItem item;
        if (object) {
            item.m_identity = object.get();
            item.m_object = std::move(object);
            item.m_type = std::type_index(typeid(T));
        }
        return item;
    }
    // An item that is only a number (the rows of a plain table).
    static OutlineItem ofIndex(qsizetype index)
    {
        OutlineItem item;
        item.m_index = index;
        item.m_type = std::type_index(typeid(qsizetype));
        return item;
    }

    bool isNull() const { return !m_identity && m_index < 0; }
    explicit operator bool() const { return !isNull(); }
    const void* identity() const { return m_identity; }
    // The object, weakly: an outline remembers items without keeping them.
    std::weak_ptr<void> weakObject() const { return m_object; }
    qsizetype index() const { return m_index; }

    template <class T> bool is() const { return m_identity && m_type == std::type_index(typeid(T)); }
    template <class T> std::shared_ptr<T> as() const
    {
        return is<T>() ? std::static_pointer_cast<T>(m_object) : nullptr;
    }

    bool operator==(const OutlineItem& other) const
    {
        return m_identity == other.m_identity && m_index == other.m_index;
    }
    bool operator!=(const OutlineItem& other) const { return !(*this == other); }

private:
    std::shared_ptr<void> m_object;
    const void* m_identity = nullptr;
    qsizetype m_index = -1;
    std::type_index m_type = std::type_index(typeid(void));
};

inline size_t qHash(const OutlineItem& item, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(item.identity()), item.index());
}

} // namespace Platform

template <> struct std::hash<Platform::OutlineItem> {
    size_t operator()(const Platform::OutlineItem& item) const { return qHash(item); }
};
