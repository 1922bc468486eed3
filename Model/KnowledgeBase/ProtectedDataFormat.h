#pragma once

// The parameters of the protected file form shared by the reader
// (DataDecompressor) and the tool that makes such files (kbpack). Changing
// any value here changes the file format: both sides must be rebuilt and the
// shipped files packed again. docs/knowledge-base-file.md describes the
// layers.
//
// From the stored bytes inwards:
//   1. a zip archive, its bytes re-arranged (see the shake rule below);
//   2. holding one entry "_";
//   3. whose bytes are a password container with the password material
//      inserted at the fixed runs below;
//   4. which decrypts to another re-arranged zip archive;
//   5. holding one entry "_": the plain data.

#include <QByteArray>
#include <QtGlobal>

#include <openssl/crypto.h>

#include <array>
#include <cstdint>

namespace ProtectedDataFormat {

// The one entry of each zip layer.
inline constexpr char kEntryName[] = "_";
// The largest entry a zip layer may give; anything longer is refused
// before it is inflated in full.
inline constexpr qint64 kMaxEntrySize = 32LL * 1024 * 1024;

// Shake rule of a zip layer. The first kShakeHeadLength bytes (the local
// header a zip begins with) move to the end, each with its 8 bits in reverse
// order; the remaining bytes come first, in reverse order. An archive shorter
// than the head length is wholly bit-reversed and moved.
inline constexpr qsizetype kShakeHeadLength = 29;

// The password material: random bytes chosen by the tool for every file,
// stored inside the protected bytes at fixed runs. The password is their
// upper-case hexadecimal text. Offsets count in the protected bytes (the
// container with the material already in place) and ascend.
struct ByteRun {
    qsizetype offset;
    qsizetype length;
};
inline constexpr std::array<ByteRun, 2> kPasswordRuns { { { 11, 8 }, { 45, 8 } } };
inline constexpr qsizetype kPasswordMaterialLength = 16;
// Protected bytes must reach past the last run.
inline constexpr qsizetype kMinimumProtectedLength = 45 + 8;

// The container: the RNCryptor data format, version 3, password based.
//   version (1) | options (1) | encryption salt (8) | HMAC salt (8) | IV (16)
//   | AES-256-CBC ciphertext with PKCS#7 padding | HMAC-SHA256 (32)
// Both keys are PBKDF2-HMAC-SHA1 of the UTF-8 password, 10,000 rounds, 32
// bytes, one over each salt. The HMAC covers every byte before it and is
// checked, in constant time, before anything is decrypted.
inline constexpr uint8_t kContainerVersion = 3;
inline constexpr uint8_t kContainerOptionsPassword = 1;
inline constexpr qsizetype kSaltLength = 8;
inline constexpr qsizetype kIVLength = 16;
inline constexpr qsizetype kKeyLength = 32;
inline constexpr qsizetype kHMACLength = 32;
inline constexpr qsizetype kBlockLength = 16;
inline constexpr int kPBKDF2Rounds = 10000;
inline constexpr qsizetype kContainerHeaderLength = 2 + 2 * kSaltLength + kIVLength;
// Header, at least one cipher block, HMAC.
inline constexpr qsizetype kMinimumContainerLength = kContainerHeaderLength + kBlockLength + kHMACLength;

static_assert(kPasswordRuns[0].length + kPasswordRuns[1].length == kPasswordMaterialLength);
static_assert(kPasswordRuns[0].offset + kPasswordRuns[0].length <= kPasswordRuns[1].offset);
static_assert(kPasswordRuns[1].offset + kPasswordRuns[1].length == kMinimumProtectedLength);

// Overwrites the bytes of a buffer we own with zeros (the compiler may not
// drop it as a dead store), so that plain or half-decoded data does not
// linger in freed memory.
inline void wipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
}

} // namespace ProtectedDataFormat
