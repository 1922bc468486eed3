#pragma once

#include <QString>

#include <cstdint>

namespace Platform {

// Byte counts as the Mac's file browser shows them: decimal units (1 KB is
// 1000 bytes) with adaptive precision — whole kilobytes, one decimal for
// megabytes, two for gigabytes and above, trailing zeros dropped; "Zero KB"
// for nothing and "1 byte" / "N bytes" below a kilobyte.
class ByteCountFormatter {
public:
    static QString stringFromByteCount(uint64_t bytes);
};

} // namespace Platform
