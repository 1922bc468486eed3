#pragma once

#include "Core/NSUserDefaultsExtra.h"
#include "Core/RememberedSetting.h"
#include "Core/WeakDelegates.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

template <typename T> class PreferenceItem;

// Told after an item's value was stored, or after its delegate refused a
// write.
template <typename T> class PreferenceItemListener {
public:
    virtual ~PreferenceItemListener() = default;
    virtual void preferenceItemValueChanged(PreferenceItem<T>& item) = 0;
    virtual void preferenceItemChangeRefused(PreferenceItem<T>& item) = 0;
};

// Asked before a write; the item still holds its old value.
template <typename T> class PreferenceItemDelegate {
public:
    virtual ~PreferenceItemDelegate() = default;
    virtual bool preferenceItemShouldSave(PreferenceItem<T>& item) = 0;
};

// One typed setting of the standard user defaults. The store is read while
// nothing is cached (the first read, and the first after a removal); a write
// of the value already held does nothing; any other write stores the value
// (or removes the key), caches it and tells the listeners, the most recently
// added first.
template <typename T> class PreferenceItem : public RememberedSetting {
public:
    PreferenceItem(QString key, T defaultValue)
        : m_key(std::move(key))
        , m_defaultValue(std::move(defaultValue))
    {
    }
    PreferenceItem(const PreferenceItem&) = delete;
    PreferenceItem& operator=(const PreferenceItem&) = delete;

    const QString& key() const { return m_key; }
    const T& defaultValue() const { return m_defaultValue; }

    T value() const
    {
        std::lock_guard lock(m_cacheMutex);
        if (!m_cachedValue)
            m_cachedValue = NSUserDefaultsExtra::defaultsValue<T>(m_key, m_defaultValue);
        return *m_cachedValue;
    }

    void setValue(const T& newValue)
    {
        if (newValue == value())
            return;
        write(newValue);
    }

    void resetToDefault() { setValue(m_defaultValue); }

    // Removes the key; the next read goes to the store and gives the default.
    void remove() { write(std::nullopt); }

    WeakDelegates<PreferenceItemListener<T>>& listeners() { return m_listeners; }

    std::shared_ptr<PreferenceItemDelegate<T>> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<PreferenceItemDelegate<T>>& delegate) { m_delegate = delegate; }

protected:
    void forgetStoredValue() override
    {
        std::lock_guard lock(m_cacheMutex);
        m_cachedValue.reset();
    }

private:
    void write(const std::optional<T>& newValue)
    {
        if (const auto currentDelegate = m_delegate.lock();
            currentDelegate && !currentDelegate->preferenceItemShouldSave(*this)) {
            m_listeners.invokeDelegates(
                [this](PreferenceItemListener<T>& listener) { listener.preferenceItemChangeRefused(*this); });
            return;
        }
        if (newValue)
            NSUserDefaultsExtra::saveDefaultsValue<T>(m_key, *newValue);
        else
            NSUserDefaultsExtra::removeDefaultsValue(m_key);
        {
            std::lock_guard lock(m_cacheMutex);
            m_cachedValue = newValue;
        }
        m_listeners.invokeDelegates(
            [this](PreferenceItemListener<T>& listener) { listener.preferenceItemValueChanged(*this); });
    }

    const QString m_key;
    const T m_defaultValue;
    // Guarded, since some items are also read from background queues.
    mutable std::mutex m_cacheMutex;
    mutable std::optional<T> m_cachedValue;
    WeakDelegates<PreferenceItemListener<T>> m_listeners;
    std::weak_ptr<PreferenceItemDelegate<T>> m_delegate;
};
