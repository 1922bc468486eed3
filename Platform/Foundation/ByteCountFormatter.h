#pragma once

#include <QString>

#include <cstdint>

namespace Platform {

// Byte counts as the Mac's file browser shows them: decimal units (1 KB is
// 1000 bytes) with adaptive precision — whole kilobytes, one decimal for
// megabytes, two for gigabytes and above, trailing zeros dropped; "Zero KB"
// for nothing and "1 byte" / "N bytes" below a kilobyte. The binary count
// style counts a kilobyte as 1024 bytes, with the same unit names.
class ByteCountFormatter {
public:
    enum class CountStyle { File, Binary };

    static QString stringFromByteCount(uint64_t bytes, CountStyle style = CountStyle::File);
};

} // namespace Platform
