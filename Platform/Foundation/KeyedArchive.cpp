#include "Platform/Foundation/KeyedArchive.h"

#include "Platform/Foundation/PlistNode.h"
#include "Platform/Foundation/PropertyListInspector.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>

namespace Platform {

namespace {

// Seconds between the Unix epoch and the Mac's reference date, 2001-01-01.
constexpr double kReferenceDateOffset = 978307200.0;

// Through the length: the copying getter aborts on a NUL inside.
QString stringValue(plist_t node)
{
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? QString::fromUtf8(text, qsizetype(length)) : QString(QLatin1String(""));
}

// Writes the objects of one archive in the order the Mac's archiver does:
// an object takes its place when it is met, then its contents follow, then
// its class (each class once).
class Archiver {
public:
    Archiver()
        : m_objects(plist_new_array())
    {
        plist_array_append_item(m_objects.get(), plist_new_string("$null"));
    }

    std::optional<uint64_t> encode(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::QString:
            return append(plist_new_string(value.toString().toUtf8().constData()));
        case QMetaType::Bool:
            return append(plist_new_bool(value.toBool()));
        case QMetaType::Int:
        case QMetaType::LongLong:
            return append(plist_new_uint(uint64_t(value.toLongLong())));
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            if (value.toULongLong() > uint64_t(std::numeric_limits<int64_t>::max()))
                return std::nullopt;
            return append(plist_new_uint(value.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return append(plist_new_real(value.toDouble()));
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return append(plist_new_data(bytes.constData(), uint64_t(bytes.size())));
        }
        case QMetaType::QDateTime:
            return encodeDate(value.toDateTime());
        case QMetaType::QStringList:
        case QMetaType::QVariantList:
            return encodeArray(value.toList());
        case QMetaType::QVariantMap:
            return encodeDictionary(value.toMap());
        default:
            return std::nullopt;
        }
    }

    plist_t takeObjects() { return m_objects.release(); }

private:
    uint64_t append(plist_t node)
    {
        plist_array_append_item(m_objects.get(), node);
        return plist_array_get_size(m_objects.get()) - 1;
    }

    // The object's place, filled in once its contents are written.
    uint64_t reserve() { return append(plist_new_dict()); }
    plist_t placeAt(uint64_t uid) { return plist_array_get_item(m_objects.get(), uint32_t(uid)); }

    uint64_t classUid(const QString& name, const QStringList& hierarchy)
    {
        const auto known = m_classes.find(name);
        if (known != m_classes.end())
            return known->second;
        plist_t classes = plist_new_array();
        for (const QString& item : hierarchy)
            plist_array_append_item(classes, plist_new_string(item.toUtf8().constData()));
        plist_t info = plist_new_dict();
        plist_dict_set_item(info, "$classes", classes);
        plist_dict_set_item(info, "$classname", plist_new_string(name.toUtf8().constData()));
        const uint64_t uid = append(info);
        m_classes.emplace(name, uid);
        return uid;
    }

    std::optional<uint64_t> encodeDate(const QDateTime& date)
    {
        if (!date.isValid())
            return std::nullopt;
        const uint64_t uid = reserve();
        const double seconds = double(date.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset;
        plist_dict_set_item(placeAt(uid), "NS.time", plist_new_real(seconds));
        const uint64_t cls
            = classUid(QStringLiteral("NSDate"), { QStringLiteral("NSDate"), QStringLiteral("NSObject") });
        plist_dict_set_item(placeAt(uid), "$class", plist_new_uid(cls));
        return uid;
    }

    std::optional<plist_t> encodeList(const QVariantList& items)
    {
        PlistPtr uids(plist_new_array());
        for (const QVariant& item : items) {
            const auto uid = encode(item);
            if (!uid)
                return std::nullopt;
            plist_array_append_item(uids.get(), plist_new_uid(*uid));
        }
        return uids.release();
    }

    std::optional<uint64_t> encodeArray(const QVariantList& items)
    {
        const uint64_t uid = reserve();
        const auto objects = encodeList(items);
        if (!objects)
            return std::nullopt;
        plist_dict_set_item(placeAt(uid), "NS.objects", *objects);
        const uint64_t cls
            = classUid(QStringLiteral("NSArray"), { QStringLiteral("NSArray"), QStringLiteral("NSObject") });
        plist_dict_set_item(placeAt(uid), "$class", plist_new_uid(cls));
        return uid;
    }

    std::optional<uint64_t> encodeDictionary(const QVariantMap& map)
    {
        const uint64_t uid = reserve();
        QVariantList keys;
        for (const QString& key : map.keys())
            keys.append(key);
        const auto keyUids = encodeList(keys);
        if (!keyUids)
            return std::nullopt;
        plist_dict_set_item(placeAt(uid), "NS.keys", *keyUids);
        const auto objectUids = encodeList(map.values());
        if (!objectUids)
            return std::nullopt;
        plist_dict_set_item(placeAt(uid), "NS.objects", *objectUids);
        const uint64_t cls
            = classUid(QStringLiteral("NSDictionary"), { QStringLiteral("NSDictionary"), QStringLiteral("NSObject") });
        plist_dict_set_item(placeAt(uid), "$class", plist_new_uid(cls));
        return uid;
    }

    PlistPtr m_objects;
    std::map<QString, uint64_t> m_classes;
};

// Reads objects back by their UIDs, refusing every class but the plain
// ones. Shared objects are unfolded at each use, so the count of objects
// produced is bounded as well as the depth.
class Unarchiver {
public:
    explicit Unarchiver(plist_t objects)
        : m_objects(objects)
        , m_count(plist_array_get_size(objects))
    {
    }

    std::optional<QVariant> decodeReference(plist_t reference, int depth)
    {
        if (!reference || plist_get_node_type(reference) != PLIST_UID)
            return std::nullopt;
        uint64_t uid = 0;
        plist_get_uid_val(reference, &uid);
        // UID 0 is "$null": no object, which no container may hold.
        if (uid == 0 || uid >= m_count || depth > KeyedArchive::kMaximumDepth
            || ++m_produced > KeyedArchive::kMaximumObjects)
            return std::nullopt;
        return decodeObject(plist_array_get_item(m_objects, uint32_t(uid)), depth);
    }

private:
    std::optional<QVariant> decodeObject(plist_t node, int depth)
    {
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            return QVariant(stringValue(node));
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return QVariant(value != 0);
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            return QVariant(qint64(value));
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return QVariant(value);
        }
        case PLIST_DATA:
            return QVariant(dataValue(node));
        case PLIST_DICT:
            return decodeInstance(node, depth);
        default:
            return std::nullopt;
        }
    }

    static QByteArray dataValue(plist_t node)
    {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        const QByteArray result(bytes, qsizetype(length));
        free(bytes);
        return result;
    }

    QString className(plist_t instance) const
    {
        plist_t reference = plist_dict_get_item(instance, "$class");
        if (!reference || plist_get_node_type(reference) != PLIST_UID)
            return {};
        uint64_t uid = 0;
        plist_get_uid_val(reference, &uid);
        if (uid == 0 || uid >= m_count)
            return {};
        plist_t info = plist_array_get_item(m_objects, uint32_t(uid));
        plist_t name
            = info && plist_get_node_type(info) == PLIST_DICT ? plist_dict_get_item(info, "$classname") : nullptr;
        return name && plist_get_node_type(name) == PLIST_STRING ? stringValue(name) : QString();
    }

    std::optional<QVariant> decodeInstance(plist_t instance, int depth)
    {
        const QString name = className(instance);
        if (name == QLatin1String("NSDictionary") || name == QLatin1String("NSMutableDictionary"))
            return decodeDictionary(instance, depth);
        if (name == QLatin1String("NSArray") || name == QLatin1String("NSMutableArray")) {
            const auto items = decodeList(plist_dict_get_item(instance, "NS.objects"), depth);
            return items ? std::optional<QVariant>(*items) : std::nullopt;
        }
        if (name == QLatin1String("NSString") || name == QLatin1String("NSMutableString"))
            return typedValue(plist_dict_get_item(instance, "NS.string"), PLIST_STRING);
        if (name == QLatin1String("NSData") || name == QLatin1String("NSMutableData"))
            return typedValue(plist_dict_get_item(instance, "NS.data"), PLIST_DATA);
        if (name == QLatin1String("NSDate"))
            return decodeDate(plist_dict_get_item(instance, "NS.time"));
        return std::nullopt;
    }

    std::optional<QVariant> typedValue(plist_t node, plist_type type)
    {
        if (!node || plist_get_node_type(node) != type)
            return std::nullopt;
        return type == PLIST_STRING ? QVariant(stringValue(node)) : QVariant(dataValue(node));
    }

    static std::optional<QVariant> decodeDate(plist_t node)
    {
        if (!node || plist_get_node_type(node) != PLIST_REAL)
            return std::nullopt;
        double seconds = 0;
        plist_get_real_val(node, &seconds);
        const double msecs = (seconds + kReferenceDateOffset) * 1000.0;
        // Beyond what a date can hold is no date.
        if (!std::isfinite(msecs) || std::fabs(msecs) > 8.64e18)
            return std::nullopt;
        return QVariant(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs)), QTimeZone::utc()));
    }

    std::optional<QVariantList> decodeList(plist_t uids, int depth)
    {
        if (!uids || plist_get_node_type(uids) != PLIST_ARRAY)
            return std::nullopt;
        QVariantList items;
        const uint32_t count = plist_array_get_size(uids);
        for (uint32_t i = 0; i < count; ++i) {
            const auto item = decodeReference(plist_array_get_item(uids, i), depth + 1);
            if (!item)
                return std::nullopt;
            items.append(*item);
        }
        return items;
    }

    std::optional<QVariant> decodeDictionary(plist_t instance, int depth)
    {
        const auto keys = decodeList(plist_dict_get_item(instance, "NS.keys"), depth);
        if (!keys)
            return std::nullopt;
        const auto values = decodeList(plist_dict_get_item(instance, "NS.objects"), depth);
        if (!values || values->size() != keys->size())
            return std::nullopt;
        QVariantMap map;
        for (qsizetype i = 0; i < keys->size(); ++i) {
            if (keys->at(i).typeId() != QMetaType::QString)
                return std::nullopt;
            map.insert(keys->at(i).toString(), values->at(i));
        }
        return QVariant(map);
    }

    plist_t m_objects;
    uint64_t m_count;
    int m_produced = 0;
};

} // namespace

QByteArray KeyedArchive::archivedDataWithRootObject(const QVariant& root)
{
    Archiver archiver;
    const auto rootUid = archiver.encode(root);
    if (!rootUid)
        return {};
    PlistPtr archive(plist_new_dict());
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(*rootUid));
    plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive.get(), "$top", top);
    plist_dict_set_item(archive.get(), "$objects", archiver.takeObjects());
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(archive.get(), &bytes, &length);
    const QByteArray data(bytes, qsizetype(length));
    free(bytes);
    return data;
}

QVariant KeyedArchive::unarchivedObjectFromData(const QByteArray& data)
{
    // The file comes from anyone who can write into the message folder:
    // libplist is given only what it can build without harm.
    if (data.isEmpty() || !PropertyListInspector::isWithinLimits(data))
        return {};
    plist_t parsed = nullptr;
    plist_from_memory(data.constData(), uint32_t(data.size()), &parsed);
    PlistPtr archive(parsed);
    if (!parsed || plist_get_node_type(parsed) != PLIST_DICT)
        return {};
    plist_t archiver = plist_dict_get_item(parsed, "$archiver");
    plist_t top = plist_dict_get_item(parsed, "$top");
    plist_t objects = plist_dict_get_item(parsed, "$objects");
    if (!archiver || plist_get_node_type(archiver) != PLIST_STRING
        || stringValue(archiver) != QLatin1String("NSKeyedArchiver") || !top || plist_get_node_type(top) != PLIST_DICT
        || !objects || plist_get_node_type(objects) != PLIST_ARRAY)
        return {};
    Unarchiver unarchiver(objects);
    return unarchiver.decodeReference(plist_dict_get_item(top, "root"), 0).value_or(QVariant());
}

} // namespace Platform
