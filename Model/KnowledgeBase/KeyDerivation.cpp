// The SHA-1 block function of OpenSSL is deprecated for the generic digest
// interface, whose per-call dispatch is what this file avoids.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "Model/KnowledgeBase/KeyDerivation.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace KeyDerivation {

namespace {

// The 64-byte SHA-1 block sets the size of the padded HMAC key; the 20-byte digest sets the size
// of each output block.
constexpr std::size_t BlockLength = SHA_CBLOCK;
constexpr std::size_t DigestLength = SHA_DIGEST_LENGTH;

// The keyed hash's states after the padded key: every HMAC of this key
// starts from a copy of them.
struct KeyedStates {
    SHA_CTX inner;
    SHA_CTX outer;

    explicit KeyedStates(const QByteArray& password)
    {
        std::array<unsigned char, BlockLength> key {};
        // A password over 64 bytes is replaced by its 20-byte digest, as HMAC requires; one of
        // exactly 64 is used as it is. The zero fill above supplies the padding for shorter ones.
        if (std::size_t(password.size()) > BlockLength)
            SHA1(reinterpret_cast<const unsigned char*>(password.constData()), std::size_t(password.size()), key.data());
        else if (!password.isEmpty())
            std::memcpy(key.data(), password.constData(), std::size_t(password.size()));
        std::array<unsigned char, BlockLength> pad {};
        for (std::size_t index = 0; index < BlockLength; ++index)
            pad[index] = key[index] ^ 0x36;
        SHA1_Init(&inner);
        SHA1_Update(&inner, pad.data(), pad.size());
        for (std::size_t index = 0; index < BlockLength; ++index)
            pad[index] = key[index] ^ 0x5c;
        SHA1_Init(&outer);
        SHA1_Update(&outer, pad.data(), pad.size());
        OPENSSL_cleanse(key.data(), key.size());
        OPENSSL_cleanse(pad.data(), pad.size());
    }
    ~KeyedStates()
    {
        // These states are enough to compute HMACs under the key, so they are wiped like the key
        // itself.
        OPENSSL_cleanse(&inner, sizeof inner);
        OPENSSL_cleanse(&outer, sizeof outer);
    }
    // Without copying, no second object with the key states can be made by accident.
    KeyedStates(const KeyedStates&) = delete;
    KeyedStates& operator=(const KeyedStates&) = delete;

    // HMAC(key, first || second) into `mac`, which may be `first`.
    void mac(const unsigned char* first, std::size_t firstLength, const unsigned char* second,
        std::size_t secondLength, unsigned char* mac) const
    {
        // Working on a copy leaves the stored state ready for the next call and saves hashing the
        // padded key again.
        SHA_CTX context = inner;
        SHA1_Update(&context, first, firstLength);
        if (secondLength > 0)
            SHA1_Update(&context, second, secondLength);
        unsigned char innerDigest[DigestLength];
        SHA1_Final(innerDigest, &context);
        context = outer;
        SHA1_Update(&context, innerDigest, DigestLength);
        // The output is written only after both inputs have been consumed, which is what lets it
        // overlap the first one.
        SHA1_Final(mac, &context);
        OPENSSL_cleanse(innerDigest, sizeof innerDigest);
        OPENSSL_cleanse(&context, sizeof context);
    }
};

} // namespace

// PBKDF2 with HMAC-SHA-1: output blocks of 20 bytes are computed one by one and joined, the last
// cut to fit. Rounds or length below 1, or a length above 20 * 65535 = 1310700, give an empty
// array, so callers must check the result.
QByteArray pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int rounds, qsizetype length)
{
    if (rounds < 1 || length < 1 || length > qsizetype(DigestLength) * 0xffff)
        return QByteArray();
    const KeyedStates states(password);
    QByteArray key(length, '\0');
    auto* out = reinterpret_cast<unsigned char*>(key.data());
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());
    unsigned char round[DigestLength];
    unsigned char sum[DigestLength];
    // Blocks count from 1, as the standard demands. For a length of 32, block 1 supplies 20 bytes
    // and block 2 the other 12.
    for (std::uint32_t block = 1; length > 0; ++block) {
        // The counter enters the hash in big-endian order whatever the machine's byte order; block
        // 258 gives the bytes 0, 0, 1, 2.
        const unsigned char index[4] = { static_cast<unsigned char>(block >> 24),
            static_cast<unsigned char>(block >> 16), static_cast<unsigned char>(block >> 8),
            static_cast<unsigned char>(block) };
        // With no salt the counter alone is the message, which equals an empty salt followed by
        // the counter.
        if (salt.isEmpty())
            states.mac(index, sizeof index, nullptr, 0, round);
        else
            states.mac(saltBytes, std::size_t(salt.size()), index, sizeof index, round);
        std::memcpy(sum, round, DigestLength);
        // The first HMAC above counts as round one, so this runs rounds - 1 times, and not at all
        // for a single round. Each pass hashes the previous result in place and folds it into the
        // sum.
        for (int step = 1; step < rounds; ++step) {
            states.mac(round, DigestLength, nullptr, 0, round);
            for (std::size_t byte = 0; byte < DigestLength; ++byte)
                sum[byte] ^= round[byte];
        }
        const qsizetype taken = std::min(length, qsizetype(DigestLength));
        std::memcpy(out, sum, std::size_t(taken));
        out += taken;
        length -= taken;
    }
    // Clears the working buffers only; the derived key is returned and is the caller's to wipe.
    OPENSSL_cleanse(round, sizeof round);
    OPENSSL_cleanse(sum, sizeof sum);
    return key;
}

} // namespace KeyDerivation
