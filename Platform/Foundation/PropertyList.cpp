#include "Platform/Foundation/PropertyList.h"

#include "Platform/Foundation/PlistNode.h"
#include "Platform/Foundation/PropertyListInspector.h"
#include "Platform/Foundation/RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTimeZone>

#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Seconds between 1970-01-01 and the property-list epoch 2001-01-01.
constexpr qint64 kPlistEpochOffset = 978307200;
// libplist keeps dates as 32-bit seconds from that epoch and answers its
// lowest one for any date it cannot hold: the range kept starts one above.
constexpr qint64 kLowestDateSecond = qint64(std::numeric_limits<int32_t>::min()) + 1;

QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // Integers are signed, as on the Mac; a negative number arrives in
        // two's complement.
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        // Through the length: the copying getter aborts on a NUL inside.
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return text ? QString::fromUtf8(text, qsizetype(length)) : QString(QLatin1String(""));
    }
    case PLIST_DATA: {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        QByteArray result(bytes, qsizetype(length));
        free(bytes);
        return result;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist answers a date before 2001 as whole seconds towards zero
        // and the fraction as a positive number: -0.75 s arrives as (0, 750000),
        // -1.25 s as (-1, 250000). Below -1 s the sign tells; within the
        // last second before 2001 it is lost. The fraction comes from a
        // double, so .265 s may arrive as 264999 us: to the nearest ms.
        const qint64 roundedMs = (qint64(usec) + 500) / 1000;
        const qint64 fractionMs = sec < 0 ? -roundedMs : roundedMs;
        const qint64 fromEpochMs = qint64(sec) * 1000 + fractionMs;
        // A date outside 1933..2069 (the Mac's "distant past" and "distant
        // future" among them) arrives as libplist's lowest second,
        // 1932-12-13T20:45:52Z, whichever way it lay: no date we can tell.
        if (fromEpochMs < kLowestDateSecond * 1000)
            return QDateTime();
        return QDateTime::fromMSecsSinceEpoch(fromEpochMs + kPlistEpochOffset * 1000, QTimeZone::utc());
    }
    case PLIST_ARRAY: {
        // Through an iterator: fetching item i walks the list from its start.
        QVariantList list;
        list.reserve(plist_array_get_size(node));
        plist_array_iter iter = nullptr;
        plist_array_new_iter(node, &iter);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, iter, &item);
            if (!item)
                break;
            list.append(toVariant(item));
        }
        free(iter);
        return list;
    }
    case PLIST_DICT: {
        // Keys hold no NUL (PropertyListInspector refuses them), so the
        // key getter, which aborts on one, is safe here.
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), toVariant(value));
            free(key);
        }
        free(iter);
        return map;
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return qint64(value);
    }
    default:
        return {};
    }
}

// What a conversion has built so far: the writer refuses what the reader
// would refuse, so that nothing written is unreadable.
struct NodeBudget {
    bool wholeSecondDates = false;
    uint64_t nodes = 0;

    bool takeNode() { return ++nodes <= PropertyListInspector::MaxNodes; }
};

// The value's node, or none when a plist cannot hold it. `depth` counts the
// arrays and dictionaries around the value.
plist_t toNode(const QVariant& value, NodeBudget& budget, int depth)
{
    if (!budget.takeNode())
        return nullptr;
    const bool wholeSecondDates = budget.wholeSecondDates;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar: {
        // Plist integers are signed 64-bit: a larger unsigned value would be
        // stored as its two's complement and read back negative.
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return nullptr;
        return plist_new_uint(number);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QString: {
        // Stored up to the first NUL, which no reader of ours accepts.
        const QString text = value.toString();
        return text.contains(QChar(0)) ? nullptr : plist_new_string(text.toUtf8().constData());
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return nullptr;
        const qint64 ms = date.toMSecsSinceEpoch() - kPlistEpochOffset * 1000;
        const qint64 sec = qint64(std::floor(double(ms) / 1000.0));
        // libplist keeps dates as 32-bit seconds from 2001; a date outside
        // 1933..2069 would silently wrap round to another one.
        if (sec < kLowestDateSecond || sec > std::numeric_limits<int32_t>::max())
            return nullptr;
        // XML holds whole seconds; cut the fraction here, so that a date
        // before 2001 is not rounded up to the next second by the writer.
        const int32_t usec = wholeSecondDates ? 0 : int32_t((ms - sec * 1000) * 1000);
        return plist_new_date(int32_t(sec), usec);
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        if (depth >= PropertyListInspector::MaxDepth)
            return nullptr;
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList()) {
            plist_t child = toNode(item, budget, depth + 1);
            if (!child) {
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, child);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        if (depth >= PropertyListInspector::MaxDepth)
            return nullptr;
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // The key is a node of its own to the reader.
            plist_t child
                = it.key().contains(QChar(0)) || !budget.takeNode() ? nullptr : toNode(it.value(), budget, depth + 1);
            if (!child) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), child);
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

QByteArray withinReadersSize(const QByteArray& data)
{
    return data.size() > PropertyListInspector::MaxDataSize ? QByteArray() : data;
}

// QSaveFile reports no errno; find out why the folder refused the file so
// that callers can tell a missing folder from a read-only one.
int writeFailureCause(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat st { };
    if (stat(folder.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (access(folder.constData(), W_OK | X_OK) != 0)
        return errno;
    if (QFileInfo(path).isDir())
        return EISDIR;
    return EIO;
}

} // namespace

std::optional<QVariant> PropertyList::fromData(const QByteArray& data)
{
    if (!PropertyListInspector::isWithinLimits(data))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &root);
    if (!root)
        return std::nullopt;
    PlistPtr guard(root);
    return toVariant(root);
}

QByteArray PropertyList::toData(const QVariant& value, Format format)
{
    NodeBudget budget { format == Format::Xml };
    PlistPtr root(toNode(value, budget, 0));
    if (!root)
        return {};
    char* bytes = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary) {
        plist_to_bin(root.get(), &bytes, &length);
        QByteArray result(bytes, qsizetype(length));
        plist_to_bin_free(bytes);
        return withinReadersSize(result);
    }
    plist_to_xml(root.get(), &bytes, &length);
    QByteArray result(bytes, qsizetype(length));
    plist_to_xml_free(bytes);
    return withinReadersSize(result);
}

std::optional<QVariant> PropertyList::readFile(const QString& path, Error* error)
{
    // Only a regular file, and never waiting: a named pipe in place of a
    // bundle's Info.plist would stop the reader for ever. A file too large
    // to be one is not read at all.
    Error refused;
    const std::optional<QByteArray> data
        = RegularFile::read(path, PropertyListInspector::MaxDataSize, RegularFile::Links::Follow, &refused);
    if (!data && refused.code() != EFBIG) {
        if (error)
            *error = refused;
        return std::nullopt;
    }
    auto value = data ? fromData(*data) : std::nullopt;
    if (!value && error)
        *error = Error(Error::CocoaDomain, 3840,
            { { Error::FilePathKey, path },
                { Error::LocalizedDescriptionKey,
                    QStringLiteral("The data couldn’t be read because it isn’t in the correct format.") } });
    return value;
}

bool PropertyList::writeFile(const QString& path, const QVariant& value, Format format, Error* error)
{
    const QByteArray data = toData(value, format);
    if (data.isEmpty()) {
        if (error)
            *error = Error(Error::CocoaDomain, 3851,
                { { Error::FilePathKey, path },
                    { Error::LocalizedDescriptionKey, QStringLiteral("The value is not a property list.") } });
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = Error::posix(writeFailureCause(path), path);
        return false;
    }
    return true;
}

bool PropertyList::isPropertyListValue(const QVariant& value)
{
    NodeBudget budget;
    PlistPtr node(toNode(value, budget, 0));
    return bool(node);
}

bool PropertyList::isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace Platform
