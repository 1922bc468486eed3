#pragma once

#include <QByteArray>
#include <QVariant>

namespace Platform {

// The Mac's keyed archives: a binary property list whose "$objects" holds
// every archived object once, linked by UIDs, with "$top" naming the root
// and "$archiver" "NSKeyedArchiver". Only plain value objects travel:
// dictionaries with text keys (QVariantMap), arrays (QVariantList), texts,
// numbers, booleans, data and dates.
class KeyedArchive {
public:
    // The archive of the value, as the Mac's keyed archiver writes it; empty
    // when the value holds anything but the plain objects above.
    static QByteArray archivedDataWithRootObject(const QVariant& root);

    // The root object of an archive; an invalid QVariant when the data is
    // not a keyed archive, refers to an object that is missing or of a
    // class outside the plain ones, nests deeper than kMaximumDepth, or
    // would unfold to more than kMaximumObjects objects; also when the
    // property list itself is beyond PropertyListInspector's limits (a NUL
    // in a text, deep nesting, shared objects that expand too far).
    static QVariant unarchivedObjectFromData(const QByteArray& data);

    static constexpr int kMaximumDepth = 64;
    static constexpr int kMaximumObjects = 200000;
};

} // namespace Platform
