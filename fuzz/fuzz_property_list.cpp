// Property lists, XML and binary: any bytes read as a value or as nothing,
// and every value read is written back in both formats and read again the
// same (dates to the second in XML, which holds whole seconds); a value
// holding a date libplist could not keep is refused on writing.
// libFuzzer: -dict=fuzz/plist.dict

#include "FuzzSupport.h"

#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>
#include <QVariant>

#include <cmath>

using Platform::PropertyList;

namespace {

// Seconds from 1970 to the property-list epoch, 2001.
constexpr qint64 kEpoch = 978307200;

bool sameDate(const QDateTime& written, const QDateTime& read, bool wholeSeconds)
{
    const qint64 ms = written.toMSecsSinceEpoch();
    if (wholeSeconds)
        return read.toMSecsSinceEpoch() == qint64(std::floor(double(ms) / 1000.0)) * 1000;
    // libplist hands a date over as whole seconds towards zero and a
    // positive fraction, so within the last second before 2001 the sign of
    // the fraction is lost.
    const qint64 fromEpoch = ms - kEpoch * 1000;
    if (fromEpoch > -1000 && fromEpoch < 0)
        return std::llabs(read.toMSecsSinceEpoch() - kEpoch * 1000) == -fromEpoch;
    return read == written;
}

bool sameValue(const QVariant& written, const QVariant& read, bool xml)
{
    if (written.typeId() != read.typeId())
        return false;
    switch (written.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap a = written.toMap();
        const QVariantMap b = read.toMap();
        if (a.keys() != b.keys())
            return false;
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            if (!sameValue(it.value(), b.value(it.key()), xml))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList a = written.toList();
        const QVariantList b = read.toList();
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!sameValue(a.at(i), b.at(i), xml))
                return false;
        }
        return true;
    }
    case QMetaType::Double: {
        const double a = written.toDouble();
        const double b = read.toDouble();
        return (std::isnan(a) && std::isnan(b)) || a == b;
    }
    case QMetaType::QDateTime:
        return sameDate(written.toDateTime(), read.toDateTime(), xml);
    default:
        return written == read;
    }
}

// A date libplist cannot hold reads as an invalid one, which no property
// list can hold either: such a value is refused on writing.
bool holdsInvalidDate(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        for (const QVariant& item : value.toMap()) {
            if (holdsInvalidDate(item))
                return true;
        }
        return false;
    case QMetaType::QVariantList:
        for (const QVariant& item : value.toList()) {
            if (holdsInvalidDate(item))
                return true;
        }
        return false;
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    const std::optional<QVariant> value = PropertyList::fromData(FuzzSupport::bytes(data, size));
    if (!value)
        return 0;
    const bool writable = !holdsInvalidDate(*value);
    for (const PropertyList::Format format : { PropertyList::Format::Binary, PropertyList::Format::Xml }) {
        const QByteArray written = PropertyList::toData(*value, format);
        if (!writable) {
            FUZZ_CHECK(written.isEmpty());
            continue;
        }
        FUZZ_CHECK(!written.isEmpty());
        const std::optional<QVariant> read = PropertyList::fromData(written);
        FUZZ_CHECK(read.has_value());
        FUZZ_CHECK(sameValue(*value, *read, format == PropertyList::Format::Xml));
    }
    return 0;
}
