#pragma once

#include <QString>

#include <cstdint>

// The size text shown by the lists, the review screen and the helper.
class NSStringFileSize {
public:
    // Decimal units, as the file browser shows sizes.
    static QString convertToStringFromFileSize(uint64_t fileSize);
};
