#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <functional>

// What every fuzz target needs: a Qt application object, quiet warnings (a
// reader that warns about every bad input would spend its time writing),
// and the bytes as Qt sees them.
namespace FuzzSupport {

// Once per process; answers true so that it can initialise a static.
bool prepare();

QByteArray bytes(const uint8_t* data, size_t size);

// Writes the file (folders made as needed) as a new file, so that no cache
// keyed on the file's identity sees the one before.
void replaceFile(const QString& path, const QByteArray& content);

// A bundle in the temporary folder whose Info.plist (made by `info` from
// the icon file's name) names the content as an icon file in its
// Resources; answers the bundle's path. The file's extension is "icns" for
// what begins like one, else one of the formats Qt reads (or none), chosen
// by the size, so that the readers meet names that fit the content and
// names that do not: one bundle for each.
QString bundleWithIconFile(const QString& name, const QString& bundleExtension, const QByteArray& content,
    const std::function<QVariantMap(const QString& iconFile)>& info);

} // namespace FuzzSupport

// Aborts, so that libFuzzer records the input, when the condition fails.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            FuzzSupport::fail(#condition, __FILE__, __LINE__);                                                         \
    } while (false)

namespace FuzzSupport {
[[noreturn]] void fail(const char* condition, const char* file, int line);
}
