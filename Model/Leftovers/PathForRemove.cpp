/*
 * Converts path records to and from dictionaries and tells whether a recorded path has since been
 * removed. initFromDictionary checks the kind of each value, reads numbers given as numbers or as
 * text, and leaves the final construction to initWithPath. toDictionary writes the numbers as
 * decimal text, which the same reader accepts. The removal check looks at the disk and the
 * settings at the time of the call, so its answer can change between calls.
 */
#include "Model/Leftovers/PathForRemove.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"

#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kLastGroupType = 17;

// The integer of a text as the Mac reads one: blanks, an optional sign,
// then the leading decimal digits; 0 without digits; saturated at the
// 64-bit range.
int64_t integerOfText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    uint64_t magnitude = 0;
    bool saturated = false;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const unsigned digit = text.at(i).unicode() - u'0';
        // Tested before multiplying, so magnitude stays within the signed range. After
        // 922337203685477580 a digit 7 still fits, giving exactly the 64-bit maximum, while an 8
        // saturates. The flag stays set for the remaining digits; with a minus sign that 8 gives
        // the minimum, which is the exact value.
        if (magnitude > (uint64_t(std::numeric_limits<int64_t>::max()) - digit) / 10)
            saturated = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (saturated)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return negative ? -int64_t(magnitude) : int64_t(magnitude);
}

int64_t integerOfNumber(double value)
{
    if (std::isnan(value))
        return 0;
    // Converting a double outside the 64-bit range is undefined in C++, so the value is clamped
    // first. The bound lies a little below 2^63, about 9.223e18, and values between the two are
    // clamped as well.
    if (value >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return int64_t(value);
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

int64_t integerValue(const QVariant& value)
{
    if (isText(value))
        return integerOfText(value.toString());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return integerOfNumber(value.toDouble());
    return value.toLongLong();
}

} // namespace

// Checks nothing itself: the null tests and the lower case come from initWithPath. It is public
// because make_shared has to reach it.
PathForRemove::PathForRemove(PassKey, QString path, int32_t type, QString bundleId)
    : m_path(std::move(path))
    , m_type(type)
    , m_bundleId(std::move(bundleId))
{
}

std::shared_ptr<PathForRemove> PathForRemove::initWithPath(const QString& path, int32_t type, const QString& bundleId)
{
    // Only null strings are refused; an empty but non-null path passes and later counts as
    // removed.
    if (path.isNull() || bundleId.isNull())
        return nullptr;
    return std::make_shared<PathForRemove>(PassKey {}, path, type, bundleId.toLower());
}

std::shared_ptr<PathForRemove> PathForRemove::initFromDictionary(const QVariant& object)
{
    if (object.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap dictionary = object.toMap();
    const QVariant type = dictionary.value(QStringLiteral("type"));
    const QVariant size = dictionary.value(QStringLiteral("size"));
    const QVariant path = dictionary.value(QStringLiteral("path"));
    const QVariant bundleId = dictionary.value(QStringLiteral("bundleId"));
    if (!(isNumber(type) || isText(type)))
        return nullptr;
    if (size.isValid() && !(isNumber(size) || isText(size)))
        return nullptr;
    if (!isText(path) || !isText(bundleId))
        return nullptr;
    // A negative number becomes a large unsigned one, so a single comparison rejects both ends: -1
    // turns into 4294967295, which is above 17.
    const uint32_t groupType = uint32_t(integerValue(type));
    if (groupType > kLastGroupType)
        return nullptr;
    auto item = initWithPath(path.toString(), int32_t(groupType), bundleId.toString());
    if (!item)
        return nullptr;
    // An absent size becomes -1, and zero or negative sizes are treated alike: the size stays
    // uncalculated and toDictionary leaves it out.
    const int64_t bytes = size.isValid() ? integerValue(size) : -1;
    if (bytes > 0)
        item->setSize(uint64_t(bytes));
    return item;
}

QVariantMap PathForRemove::toDictionary() const
{
    QVariantMap dictionary;
    dictionary.insert(QStringLiteral("type"), QString::number(m_type));
    if (m_bIsSizeCalculated)
        dictionary.insert(QStringLiteral("size"), QString::number(m_nSize));
    dictionary.insert(QStringLiteral("path"), m_path);
    dictionary.insert(QStringLiteral("bundleId"), m_bundleId);
    return dictionary;
}

void PathForRemove::setSize(uint64_t size)
{
    m_nSize = size;
    m_bIsSizeCalculated = true;
}

bool PathForRemove::checkIsRemovedByUser() const
{
    if (m_path.isEmpty() || !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(m_path))
        return true;
    // The path still exists here. With permanent removal chosen, lying in the Trash does not count
    // as removed.
    if (NSUserDefaultsSettings::removeFilesPermanently())
        return false;
    return PathsGenerator::GetInstance().pathInTrash(m_path);
}
