// The program's settings file as a launch may meet it (any bytes: a property
// list, half of one, one nested too deep), a change stored and the domain
// written, then read again as the next launch reads it. The input is split
// at its first NUL: the file, then the value stored (a property list, or
// else the bytes as data). Whatever the bytes, a file that cannot be read is
// never written over; one that is written holds every key it held with the
// change on top, and reads back as that.
// libFuzzer: -dict=fuzz/plist.dict
// seeds: fuzz/corpus/property_list

#include "FuzzSupport.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace {

const QString kDomain = QStringLiteral("com.oruvex.fuzz");
const QString kKey = QStringLiteral("fuzz");

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same values, a real that is not a number being the same as another
// (and never equal to itself).
bool same(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::Double:
        return (std::isnan(a.toDouble()) && std::isnan(b.toDouble())) || a.toDouble() == b.toDouble();
    case QMetaType::QVariantList: {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        return std::equal(left.begin(), left.end(), right.begin(), right.end(), same);
    }
    case QMetaType::QVariantMap: {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (!same(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    using Platform::PropertyList;
    using Platform::UserDefaults;
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray file = split < 0 ? bytes : bytes.left(split);
    const QByteArray stored = split < 0 ? QByteArray() : bytes.mid(split + 1);
    const QVariant value = PropertyList::fromData(stored).value_or(QVariant(stored));

    const QString path = UserDefaults::pathForDomain(kDomain);
    FuzzSupport::replaceFile(path, file);
    QFile::remove(UserDefaults::unreadableCopyPath(kDomain));
    const std::optional<QVariant> read = PropertyList::fromData(file);
    const bool readable = read && read->typeId() == QMetaType::QVariantMap;

    QVariantMap expected;
    bool changed = false;
    bool synchronized = false;
    {
        UserDefaults defaults(kDomain);
        const QVariantMap before = defaults.dictionaryRepresentation();
        FUZZ_CHECK(readable ? same(before, read->toMap()) : before.isEmpty());
        expected = before;
        changed = defaults.setObject(kKey, value);
        if (changed)
            expected.insert(kKey, value);
        synchronized = defaults.synchronize();
    }
    if (!readable || !changed || !synchronized) {
        FUZZ_CHECK(readable || !synchronized || !changed);
        FUZZ_CHECK(contents(path) == file);
        return 0;
    }
    UserDefaults nextLaunch(kDomain);
    FUZZ_CHECK(same(nextLaunch.dictionaryRepresentation(), expected));
    return 0;
}
