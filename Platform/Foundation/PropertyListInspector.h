#pragma once

#include <QByteArray>

#include <cstdint>

namespace Platform {

// Looks over property-list bytes before libplist builds anything from them.
// Anyone may drop a bundle into /Applications, so its Info.plist may be made
// to hurt: libplist recurses once per level of nesting, expands an object a
// binary file shares as often as it is referenced (a few bytes can stand for
// billions of nodes), and aborts the process on a string or key holding a
// NUL character. Such data is refused here, in time linear in its size.
//
// The walk follows the parts of each format that libplist follows (the
// object table of a binary file; the tags of an XML file, past comments,
// CDATA, processing instructions and the DOCTYPE), so that its counts are
// never below what libplist would build.
class PropertyListInspector {
public:
    // Arrays and dictionaries within one another.
    static constexpr int MaxDepth = 256;
    // Values, keys included, once every shared object is expanded.
    static constexpr uint64_t MaxNodes = 500'000;
    static constexpr qsizetype MaxDataSize = 64 * 1024 * 1024;

    // True when libplist may be given the data: it is within the limits
    // above and holds no NUL character in a string or key. False does not
    // mean the data would parse otherwise.
    static bool isWithinLimits(const QByteArray& data);

    static bool isBinary(const QByteArray& data);

private:
    static bool binaryIsWithinLimits(const QByteArray& data);
    static bool xmlIsWithinLimits(const QByteArray& data);
};

} // namespace Platform
