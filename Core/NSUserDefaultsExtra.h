#pragma once

#include "Platform/Foundation/UserDefaults.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// Typed access to a user-defaults object, and the conversions from stored
// property-list objects shared by every typed read of the program.
//
// A stored object of the wrong kind counts as absent. Booleans are stored as
// property-list booleans; a boolean read also accepts an integer number
// (non-zero is true), since settings written as numbers by hand or by older
// versions mean a boolean that way. Integer reads accept integer numbers only
// (not booleans, reals or texts); an unsigned read refuses a negative number.
// Property-list integers are signed 64-bit, so unsigned values are stored at
// most as the largest signed value.
class NSUserDefaultsExtra {
public:
    static bool getBoolValueForKey(const Platform::UserDefaults& defaults, const QString& key, bool defaultValue);
    static void saveBoolValue(Platform::UserDefaults& defaults, bool value, const QString& key);

    static uint64_t getUnsignedLongLongValueForKey(
        const Platform::UserDefaults& defaults, const QString& key, uint64_t defaultValue);
    static void saveUnsignedLongLongValue(Platform::UserDefaults& defaults, uint64_t value, const QString& key);

    static QVariantList getArrayValueForKey(
        const Platform::UserDefaults& defaults, const QString& key, const QVariantList& defaultValue);
    static void saveArrayValue(Platform::UserDefaults& defaults, const QVariantList& value, const QString& key);

    static QVariantMap getDictionaryValueForKey(
        const Platform::UserDefaults& defaults, const QString& key, const QVariantMap& defaultValue);
    static void saveDictionaryValue(Platform::UserDefaults& defaults, const QVariantMap& value, const QString& key);

    // Conversions of a stored object; none when it is of another kind.
    static bool isIntegerNumber(const QVariant& object);
    static std::optional<bool> boolFromObject(const QVariant& object);
    static std::optional<int64_t> integerFromObject(const QVariant& object);
    static std::optional<uint64_t> unsignedFromObject(const QVariant& object);
    static std::optional<double> realFromObject(const QVariant& object);
    static std::optional<QVariantList> arrayFromObject(const QVariant& object);
    static std::optional<QVariantMap> dictionaryFromObject(const QVariant& object);

    template <typename T> static std::optional<T> convertObject(const QVariant& object);
    // The value a property list can hold: clamped to the signed range.
    static uint64_t storableUnsigned(uint64_t value);

    // The generic typed access of the preference items, always on the
    // standard user defaults. Writes synchronise at once.
    template <typename T> static void saveDefaultsValue(const QString& key, const T& value)
    {
        auto& defaults = Platform::UserDefaults::standardUserDefaults();
        if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T> && sizeof(T) == sizeof(uint64_t))
            defaults.setObject(key, QVariant::fromValue<quint64>(storableUnsigned(value)));
        else
            defaults.setObject(key, QVariant::fromValue(value));
        defaults.synchronize();
    }
    static void removeDefaultsValue(const QString& key);

    template <typename T> static T defaultsValue(const QString& key, const T& defaultValue)
    {
        return optionalDefaultsValue<T>(key).value_or(defaultValue);
    }
    template <typename T> static std::optional<T> optionalDefaultsValue(const QString& key)
    {
        return convertObject<T>(Platform::UserDefaults::standardUserDefaults().objectForKey(key));
    }
};

template <typename T> std::optional<T> NSUserDefaultsExtra::convertObject(const QVariant& object)
{
    if constexpr (std::is_same_v<T, bool>) {
        return boolFromObject(object);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        const auto value = integerFromObject(object);
        if (!value || *value < int64_t(std::numeric_limits<T>::min())
            || *value > int64_t(std::numeric_limits<T>::max()))
            return std::nullopt;
        return T(*value);
    } else if constexpr (std::is_integral_v<T> && std::is_unsigned_v<T>) {
        const auto value = unsignedFromObject(object);
        if constexpr (sizeof(T) < sizeof(uint64_t)) {
            // A narrower type takes only what fits; a negative number does not.
            const auto signedValue = integerFromObject(object);
            if (!signedValue || *signedValue < 0 || uint64_t(*signedValue) > std::numeric_limits<T>::max())
                return std::nullopt;
        }
        if (!value)
            return std::nullopt;
        return T(*value);
    } else if constexpr (std::is_floating_point_v<T>) {
        const auto value = realFromObject(object);
        if (!value)
            return std::nullopt;
        return T(*value);
    } else if constexpr (std::is_same_v<T, QString>) {
        if (object.typeId() != QMetaType::QString)
            return std::nullopt;
        return object.toString();
    } else if constexpr (std::is_same_v<T, QVariantList>) {
        return arrayFromObject(object);
    } else if constexpr (std::is_same_v<T, QVariantMap>) {
        return dictionaryFromObject(object);
    } else {
        if (!object.isValid() || object.typeId() != QMetaType::fromType<T>().id())
            return std::nullopt;
        return object.value<T>();
    }
}
