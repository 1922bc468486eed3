/*
 * Turns a tree of QVariant values into a binary property list in the keyed-archive layout, and
 * back. In that layout the objects stand in one flat "$objects" array and name each other by their
 * index in it, the UID; "$top" names the root. Writing recurses through encode(), which appends to
 * the array and answers a UID; reading recurses through decodeReference(), which looks a UID up.
 * In both directions one value that cannot be handled refuses the whole tree, and the caller gets
 * an empty result.
 */
#include "Platform/Foundation/KeyedArchive.h"

#include "Platform/Foundation/PlistNode.h"
#include "Platform/Foundation/PropertyListInspector.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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
        // Takes index 0 first, so that no real object gets the UID that the reader treats as no
        // object.
        plist_array_append_item(m_objects.get(), plist_new_string("$null"));
    }

    // Answers the UID of the value's object, or none for a type without a case here. Equal values
    // are not merged: the list ["x", "x"] gives the array UID 1, the texts 2 and 3 and the class
    // 4. After a refusal the objects written so far are incomplete and must be dropped.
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
            // singleValue() reads integers back as qint64, so a number from 2^63 up would return
            // negative; it is refused instead.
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
            // A QStringList is turned into a list of variants here, and so reads back as a
            // QVariantList of texts.
            return encodeArray(value.toList());
        case QMetaType::QVariantMap:
            return encodeDictionary(value.toMap());
        default:
            return std::nullopt;
        }
    }

    // The caller owns the array from here on, and the archiver can encode nothing more.
    plist_t takeObjects() { return m_objects.release(); }

private:
    uint64_t append(plist_t node)
    {
        plist_array_append_item(m_objects.get(), node);
        // The array owns the node now, and its last index is the new UID: the first object after
        // "$null" gets 1.
        return plist_array_get_size(m_objects.get()) - 1;
    }

    // The object's place, filled in once its contents are written.
    uint64_t reserve() { return append(plist_new_dict()); }
    plist_t placeAt(uint64_t uid) { return plist_array_get_item(m_objects.get(), uint32_t(uid)); }

    // Writes the class description at its first use and answers the same UID from then on. Callers
    // ask for it after encoding the contents, which keeps the order: the dictionary {"a": 1} gives
    // dictionary 1, key 2, number 3, class 4.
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
        // One second past the reference date is 978307201000 ms, so 978307201 - 978307200 = 1.0 is
        // stored; milliseconds go into the fraction.
        const double seconds = double(date.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset;
        plist_dict_set_item(placeAt(uid), "NS.time", plist_new_real(seconds));
        const uint64_t cls
            = classUid(QStringLiteral("NSDate"), { QStringLiteral("NSDate"), QStringLiteral("NSObject") });
        plist_dict_set_item(placeAt(uid), "$class", plist_new_uid(cls));
        return uid;
    }

    // Encodes the items in order and answers a new array of their UIDs, which the caller owns and
    // must attach to a node. Until then PlistPtr holds it, so that it is freed when an item is
    // refused halfway.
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
        // Reserved before the items are encoded, so that the array's UID comes before theirs. When
        // an item is refused the empty place stays behind, but the refusal also reaches the root
        // call and nothing is written out.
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
        // The map gives its keys and its values in the same key order, which is what pairs the two
        // UID lists by index.
        QVariantList keys;
        for (const QString& key : map.keys())
            keys.append(key);
        const auto keyUids = encodeList(keys);
        if (!keyUids)
            return std::nullopt;
        // Attached before the values are encoded: the tree owns the key list from here, so a
        // refused value does not leak it.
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

// Each item of a property-list array, in order. libplist 2.2 walks a parsed
// array from its start to fetch item i, so fetching by index made decoding
// quadratic in the length of "$objects" and of every list: seconds for a
// message of a hundred kilobytes. Its iterator steps along the list.
template <class Visit> bool forEachItem(plist_t array, Visit visit)
{
    plist_array_iter iter = nullptr;
    plist_array_new_iter(array, &iter);
    // Stays true when the iterator runs out, so an empty array counts as complete; the result is
    // false only when a visit refused an item.
    bool ok = true;
    for (;;) {
        plist_t item = nullptr;
        plist_array_next_item(array, iter, &item);
        if (!item || !(ok = visit(item)))
            break;
    }
    free(iter);
    return ok;
}

// Reads objects back by their UIDs, refusing every class but the plain
// ones. Shared arrays and dictionaries are unfolded at each use, so the
// count of objects produced is bounded as well as the depth; every other
// object (a text, a number, data, a date) is made once and shared by its
// uses, so that a large text named thousands of times costs its size once.
class Unarchiver {
public:
    // Keeps plain pointers to nodes of the parsed tree, which must outlive this object. With them
    // in a vector, looking up a UID no longer walks the array.
    explicit Unarchiver(plist_t objects)
    {
        m_objects.reserve(plist_array_get_size(objects));
        forEachItem(objects, [this](plist_t item) {
            m_objects.push_back(item);
            return true;
        });
        // Never resized after this, so the reference decodeReference() takes into it stays valid.
        m_known.resize(m_objects.size());
    }

    // Follows one UID to its value. Depth is 0 at the root and grows by one with each container,
    // so an array that holds itself ends at the depth limit instead of recursing without end. The
    // count goes by uses, not by objects: a text named three times counts three.
    std::optional<QVariant> decodeReference(plist_t reference, int depth)
    {
        const std::optional<uint64_t> uid = objectUid(reference);
        // UID 0 is "$null": no object, which no container may hold.
        if (!uid || *uid == 0 || depth > KeyedArchive::kMaximumDepth || ++m_produced > KeyedArchive::kMaximumObjects)
            return std::nullopt;
        plist_t node = m_objects[*uid];
        Known& known = m_known[*uid];
        // An object is examined once even when nothing can be read from it: the invalid value is
        // remembered, and each later use is refused without another look.
        if (!known.examined) {
            known.examined = true;
            known.kind = kindOf(node);
            if (known.kind == Kind::Single)
                known.value = singleValue(node);
        }
        switch (known.kind) {
        case Kind::Dictionary:
            return decodeDictionary(node, depth);
        case Kind::Array: {
            auto items = decodeList(plist_dict_get_item(node, "NS.objects"), depth);
            return items ? std::optional<QVariant>(std::move(*items)) : std::nullopt;
        }
        case Kind::Single:
            break;
        }
        return known.value.isValid() ? std::optional<QVariant>(known.value) : std::nullopt;
    }

private:
    enum class Kind { Single, Array, Dictionary };
    struct Known {
        bool examined = false;
        Kind kind = Kind::Single;
        QVariant value; // of a single object; invalid when it is none we read
    };

    // The index in "$objects" a UID names; none for anything else.
    std::optional<uint64_t> objectUid(plist_t reference) const
    {
        if (!reference || plist_get_node_type(reference) != PLIST_UID)
            return std::nullopt;
        uint64_t uid = 0;
        plist_get_uid_val(reference, &uid);
        // The index comes from the data, and m_objects and m_known are indexed with it unchecked,
        // so it must be kept in range here.
        if (uid >= m_objects.size())
            return std::nullopt;
        return uid;
    }

    // The class name alone decides what is a container. A dictionary node of another class, or of
    // none that can be read, counts as single and goes on to boxedValue(), which takes a few
    // classes and refuses the rest.
    Kind kindOf(plist_t node) const
    {
        if (plist_get_node_type(node) != PLIST_DICT)
            return Kind::Single;
        const QString name = className(node);
        if (name == QLatin1String("NSDictionary") || name == QLatin1String("NSMutableDictionary"))
            return Kind::Dictionary;
        if (name == QLatin1String("NSArray") || name == QLatin1String("NSMutableArray"))
            return Kind::Array;
        return Kind::Single;
    }

    // An object that is no container: a plain value standing in "$objects"
    // itself, or a boxed text, data or date; invalid for any other.
    QVariant singleValue(plist_t node) const
    {
        switch (plist_get_node_type(node)) {
        case PLIST_STRING:
            return stringValue(node);
        case PLIST_BOOLEAN: {
            uint8_t value = 0;
            plist_get_bool_val(node, &value);
            return value != 0;
        }
        case PLIST_UINT: {
            uint64_t value = 0;
            plist_get_uint_val(node, &value);
            // An Int or UInt that was encoded comes back as a 64-bit integer, so callers should
            // convert the value rather than compare its type.
            return qint64(value);
        }
        case PLIST_REAL: {
            double value = 0;
            plist_get_real_val(node, &value);
            return value;
        }
        case PLIST_DATA:
            return dataValue(node);
        case PLIST_DICT:
            return boxedValue(node);
        default:
            return {};
        }
    }

    static QByteArray dataValue(plist_t node)
    {
        char* bytes = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &bytes, &length);
        // QByteArray makes its own copy, so the buffer that libplist allocated can be freed right
        // after.
        const QByteArray result(bytes, qsizetype(length));
        free(bytes);
        return result;
    }

    // Follows "$class" to the description in "$objects" and reads its "$classname". A null string,
    // which matches no accepted name, when any step is missing or of the wrong type. The
    // "$classes" hierarchy is not consulted, so a subclass does not pass for its parent.
    QString className(plist_t instance) const
    {
        const std::optional<uint64_t> uid = objectUid(plist_dict_get_item(instance, "$class"));
        if (!uid || *uid == 0)
            return {};
        plist_t info = m_objects[*uid];
        plist_t name = plist_get_node_type(info) == PLIST_DICT ? plist_dict_get_item(info, "$classname") : nullptr;
        return name && plist_get_node_type(name) == PLIST_STRING ? stringValue(name) : QString();
    }

    QVariant boxedValue(plist_t instance) const
    {
        const QString name = className(instance);
        if (name == QLatin1String("NSString") || name == QLatin1String("NSMutableString"))
            return typedValue(plist_dict_get_item(instance, "NS.string"), PLIST_STRING);
        if (name == QLatin1String("NSData") || name == QLatin1String("NSMutableData"))
            return typedValue(plist_dict_get_item(instance, "NS.data"), PLIST_DATA);
        if (name == QLatin1String("NSDate"))
            return decodeDate(plist_dict_get_item(instance, "NS.time"));
        return {};
    }

    static QVariant typedValue(plist_t node, plist_type type)
    {
        // The class name does not prove what the field holds: an "NSString" whose "NS.string" is a
        // number is refused here.
        if (!node || plist_get_node_type(node) != type)
            return {};
        return type == PLIST_STRING ? QVariant(stringValue(node)) : QVariant(dataValue(node));
    }

    static QVariant decodeDate(plist_t node)
    {
        if (!node || plist_get_node_type(node) != PLIST_REAL)
            return {};
        double seconds = 0;
        plist_get_real_val(node, &seconds);
        // The reverse of encodeDate(): 1.0 becomes 978307201000 ms. The bound of 8.64e18 lies
        // below 2^63, about 9.22e18, so the rounding and the cast to qint64 cannot overflow.
        const double msecs = (seconds + kReferenceDateOffset) * 1000.0;
        // Beyond what a date can hold is no date.
        if (!std::isfinite(msecs) || std::fabs(msecs) > 8.64e18)
            return {};
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(msecs)), QTimeZone::utc());
    }

    // All or nothing: the first refused item ends the walk, and the items read before it are
    // dropped. Items lie one level deeper than the list that names them.
    std::optional<QVariantList> decodeList(plist_t uids, int depth)
    {
        if (!uids || plist_get_node_type(uids) != PLIST_ARRAY)
            return std::nullopt;
        QVariantList items;
        // The length comes from the data, so the memory reserved ahead is capped; a list longer
        // than the object limit fails in decodeReference() anyway.
        items.reserve(std::min<qsizetype>(plist_array_get_size(uids), KeyedArchive::kMaximumObjects));
        const bool complete = forEachItem(uids, [&](plist_t reference) {
            auto item = decodeReference(reference, depth + 1);
            if (item)
                items.append(std::move(*item));
            return item.has_value();
        });
        return complete ? std::optional<QVariantList>(std::move(items)) : std::nullopt;
    }

    std::optional<QVariant> decodeDictionary(plist_t instance, int depth)
    {
        // Keys are decoded like any other object and use up the same count: a dictionary of 10
        // plain pairs costs 21, itself included.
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
            // A repeated key replaces the earlier pair: keys "a", "a" with values 1, 2 give {"a":
            // 2}.
            map.insert(keys->at(i).toString(), values->at(i));
        }
        return QVariant(map);
    }

    std::vector<plist_t> m_objects;
    std::vector<Known> m_known; // by UID
    // Runs on over the whole decoding and is never reset, so each archive needs an Unarchiver of
    // its own.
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
    // Moves the objects into the archive's tree, which frees them with the rest; the archiver is
    // not used after this.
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
    // Owns the whole tree; the nodes fetched below are borrowed from it and must not be freed.
    // Being declared before the unarchiver, it is destroyed after it.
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
    // A missing "root" gives a null reference, which objectUid() refuses, so it ends in an invalid
    // variant like any other refusal.
    return unarchiver.decodeReference(plist_dict_get_item(top, "root"), 0).value_or(QVariant());
}

} // namespace Platform
