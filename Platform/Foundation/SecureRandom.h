#pragma once

#include <QByteArray>

#include <cstdint>

namespace Platform {

// Numbers from the system's cryptographic random source.
class SecureRandom {
public:
    // A uniformly drawn number from 0 to upperBound − 1 (0 for a bound of
    // 0 or 1), without modulo bias.
    static uint32_t uniform(uint32_t upperBound);
    static QByteArray bytes(int count);
};

} // namespace Platform
