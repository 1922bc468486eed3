#include "Platform/Foundation/SecureRandom.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

namespace Platform {

namespace {

void fill(void* buffer, size_t length)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t got = getrandom(bytes, length, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            std::abort(); // no secure randomness: better to stop than to guess
        }
        bytes += got;
        length -= size_t(got);
    }
}

} // namespace

uint32_t SecureRandom::uniform(uint32_t upperBound)
{
    if (upperBound < 2)
        return 0;
    // Reject the values that would make some results more likely.
    const uint32_t minimum = uint32_t(-upperBound) % upperBound;
    for (;;) {
        uint32_t value = 0;
        fill(&value, sizeof value);
        if (value >= minimum)
            return value % upperBound;
    }
}

QByteArray SecureRandom::bytes(int count)
{
    QByteArray result(count > 0 ? count : 0, Qt::Uninitialized);
    if (!result.isEmpty())
        fill(result.data(), size_t(result.size()));
    return result;
}

} // namespace Platform
