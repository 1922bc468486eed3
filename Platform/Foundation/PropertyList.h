#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QVariant>

#include <optional>

namespace Platform {

// Property lists as Qt values, read and written through libplist.
//
// Values map as follows: dictionary ↔ QVariantMap, array ↔ QVariantList,
// string ↔ QString, integer ↔ qint64, real ↔ double, boolean ↔ bool,
// date ↔ QDateTime (UTC), data ↔ QByteArray. Other Qt values (int, uint,
// quint64, float, QStringList) are accepted on writing and stored as their
// plist kind. A value no plist can hold faithfully is refused: an unsigned
// number above the signed 64-bit range, an invalid date or one outside the
// years 1933..2069 (libplist's 32-bit date seconds), a string or key holding
// a NUL character, and a value the reader would refuse (nested deeper, or
// of more nodes, than PropertyListInspector allows), so that whatever is
// written can be read again.
//
// Reading is safe on hostile data: what PropertyListInspector refuses (too
// deep, too large once shared objects are expanded, a NUL in a string or
// key) is "not a property list", like any other bad data.
class PropertyList {
public:
    enum class Format { Xml, Binary };

    // Parses XML or binary property-list data; none when it is not one.
    static std::optional<QVariant> fromData(const QByteArray& data);
    static QByteArray toData(const QVariant& value, Format format);

    static std::optional<QVariant> readFile(const QString& path, Error* error = nullptr);
    // Replaces the file atomically. Answers false (with the error) when the
    // value cannot be stored or the file cannot be written.
    static bool writeFile(const QString& path, const QVariant& value, Format format, Error* error = nullptr);

    // A value that a property list can hold (recursively).
    static bool isPropertyListValue(const QVariant& value);
    // A number as the Mac's number objects hold one: an integer, a real or a
    // boolean.
    static bool isNumber(const QVariant& value);
};

} // namespace Platform
