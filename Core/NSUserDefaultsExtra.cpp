/*
 * Reads pass the stored object through a conversion that yields no value for a wrong kind, and
 * value_or then supplies the caller's default. Saves set the object and synchronise at once. The
 * integer conversions share one path: isIntegerNumber admits the object, then isUnsignedKind
 * decides whether it is read as signed or unsigned. The templates in the header build on the same
 * conversions, so a change to an accepted kind reaches every typed read.
 */
#include "Core/NSUserDefaultsExtra.h"

#include <QStringList>

#include <algorithm>

namespace {

// Tells which read keeps the full value: toULongLong for these kinds, toLongLong for the other
// integers.
bool isUnsignedKind(int typeId)
{
    switch (typeId) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

} // namespace

bool NSUserDefaultsExtra::isIntegerNumber(const QVariant& object)
{
    switch (object.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    default:
        return isUnsignedKind(object.typeId());
    }
}

std::optional<bool> NSUserDefaultsExtra::boolFromObject(const QVariant& object)
{
    if (object.typeId() == QMetaType::Bool)
        return object.toBool();
    // Only zero or non-zero matters, so the signed read serves unsigned kinds too: 2^63 turns
    // negative but stays non-zero.
    if (isIntegerNumber(object))
        return object.toLongLong() != 0;
    return std::nullopt;
}

std::optional<int64_t> NSUserDefaultsExtra::integerFromObject(const QVariant& object)
{
    if (!isIntegerNumber(object))
        return std::nullopt;
    if (isUnsignedKind(object.typeId())) {
        const quint64 value = object.toULongLong();
        // Checked before the cast, which would turn 2^63 into the lowest int64_t.
        if (value > quint64(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(value);
    }
    return int64_t(object.toLongLong());
}

std::optional<uint64_t> NSUserDefaultsExtra::unsignedFromObject(const QVariant& object)
{
    if (!isIntegerNumber(object))
        return std::nullopt;
    if (isUnsignedKind(object.typeId()))
        return uint64_t(object.toULongLong());
    const qint64 value = object.toLongLong();
    // Without this test the cast would turn -1 into 2^64 - 1.
    if (value < 0)
        return std::nullopt;
    return uint64_t(value);
}

uint64_t NSUserDefaultsExtra::storableUnsigned(uint64_t value)
{
    // 2^63 and anything above it become 2^63 - 1, so such a value reads back smaller than it was
    // passed in.
    return std::min<uint64_t>(value, uint64_t(std::numeric_limits<int64_t>::max()));
}

std::optional<double> NSUserDefaultsExtra::realFromObject(const QVariant& object)
{
    if (object.typeId() == QMetaType::Double || object.typeId() == QMetaType::Float)
        return object.toDouble();
    // Comes before the general integer test, which accepts unsigned kinds as well and would read
    // 2^63 as a negative number.
    if (isUnsignedKind(object.typeId()))
        return double(object.toULongLong());
    // A double holds integers exactly up to 2^53; larger ones may be rounded.
    if (isIntegerNumber(object))
        return double(object.toLongLong());
    return std::nullopt;
}

std::optional<QVariantList> NSUserDefaultsExtra::arrayFromObject(const QVariant& object)
{
    // A string list counts as an array too; toList makes each text a QVariant element.
    if (object.typeId() == QMetaType::QVariantList || object.typeId() == QMetaType::QStringList)
        return object.toList();
    return std::nullopt;
}

std::optional<QVariantMap> NSUserDefaultsExtra::dictionaryFromObject(const QVariant& object)
{
    if (object.typeId() == QMetaType::QVariantMap)
        return object.toMap();
    return std::nullopt;
}

bool NSUserDefaultsExtra::getBoolValueForKey(
    const Platform::UserDefaults& defaults, const QString& key, bool defaultValue)
{
    // A stored false is kept even when the default is true, since value_or asks whether there is a
    // value, not what it is.
    return boolFromObject(defaults.objectForKey(key)).value_or(defaultValue);
}

void NSUserDefaultsExtra::saveBoolValue(Platform::UserDefaults& defaults, bool value, const QString& key)
{
    defaults.setObject(key, value);
    defaults.synchronize();
}

uint64_t NSUserDefaultsExtra::getUnsignedLongLongValueForKey(
    const Platform::UserDefaults& defaults, const QString& key, uint64_t defaultValue)
{
    return unsignedFromObject(defaults.objectForKey(key)).value_or(defaultValue);
}

void NSUserDefaultsExtra::saveUnsignedLongLongValue(
    Platform::UserDefaults& defaults, uint64_t value, const QString& key)
{
    defaults.setObject(key, QVariant::fromValue<quint64>(storableUnsigned(value)));
    defaults.synchronize();
}

QVariantList NSUserDefaultsExtra::getArrayValueForKey(
    const Platform::UserDefaults& defaults, const QString& key, const QVariantList& defaultValue)
{
    // A stored empty array is returned as it is; the default steps in only when the conversion
    // gives nothing.
    return arrayFromObject(defaults.objectForKey(key)).value_or(defaultValue);
}

void NSUserDefaultsExtra::saveArrayValue(
    Platform::UserDefaults& defaults, const QVariantList& value, const QString& key)
{
    defaults.setObject(key, value);
    defaults.synchronize();
}

QVariantMap NSUserDefaultsExtra::getDictionaryValueForKey(
    const Platform::UserDefaults& defaults, const QString& key, const QVariantMap& defaultValue)
{
    return dictionaryFromObject(defaults.objectForKey(key)).value_or(defaultValue);
}

void NSUserDefaultsExtra::saveDictionaryValue(
    Platform::UserDefaults& defaults, const QVariantMap& value, const QString& key)
{
    defaults.setObject(key, value);
    defaults.synchronize();
}

void NSUserDefaultsExtra::removeDefaultsValue(const QString& key)
{
    // Works on the standard defaults, as saveDefaultsValue does, while the savers above write to
    // the object their caller passes.
    auto& defaults = Platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(key);
    defaults.synchronize();
}
