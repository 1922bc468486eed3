/*
 * Seals bytes under a password and opens them again, with OpenSSL doing the cryptography. Both
 * directions derive two keys from the password, one for the cipher and one for the HMAC, and wipe
 * them before returning. Sealing encrypts first and then authenticates header and ciphertext
 * together; opening runs the other way and decrypts only what the HMAC has confirmed. Helpers
 * report failure as an empty array or no value, which the public methods turn into an absent
 * result and, when opening, an error code. Nothing is shared between calls.
 */
#include "Model/KnowledgeBase/PasswordDataContainer.h"

#include "Core/NSErrorExtra.h"
#include "Model/KnowledgeBase/KeyDerivation.h"
#include "Model/KnowledgeBase/ProtectedDataFormat.h"
#include "Platform/Dispatch/Slices.h"
#include "Platform/Foundation/SecureRandom.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <memory>
#include <utility>

namespace PDF = ProtectedDataFormat;

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A 32-byte key from the password and a salt; empty on failure.
QByteArray deriveKey(const QByteArray& password, const QByteArray& salt)
{
    return KeyDerivation::pbkdf2HmacSha1(password, salt, PDF::kPBKDF2Rounds, PDF::kKeyLength);
}

// The encryption key and the HMAC key, derived side by side: each takes
// some milliseconds, and the knowledge base is read this way at every start.
std::pair<QByteArray, QByteArray> deriveKeys(
    const QByteArray& password, const QByteArray& encryptionSalt, const QByteArray& hmacSalt)
{
    // Each slice writes only its own half of the pair, so no lock is needed; both must have
    // finished before the pair is returned.
    std::pair<QByteArray, QByteArray> keys;
    Platform::performInSlices(2, 2, [&](std::size_t slice) {
        if (slice == 0)
            keys.first = deriveKey(password, encryptionSalt);
        else
            keys.second = deriveKey(password, hmacSalt);
    });
    return keys;
}

// Empty on failure, which callers must test: a real HMAC-SHA256 is 32 bytes long.
QByteArray hmacOf(const QByteArray& key, const char* data, qsizetype length)
{
    QByteArray mac(PDF::kHMACLength, '\0');
    unsigned int macLength = 0;
    if (!HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data),
            static_cast<size_t>(length), reinterpret_cast<unsigned char*>(mac.data()), &macLength)
        || macLength != static_cast<unsigned int>(PDF::kHMACLength))
        return QByteArray();
    return mac;
}

// AES-256-CBC with PKCS#7 padding, either way.
std::optional<QByteArray> runCipher(
    bool encrypt, const QByteArray& key, const QByteArray& iv, const char* input, qsizetype length)
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context
        || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr,
               reinterpret_cast<const unsigned char*>(key.constData()),
               reinterpret_cast<const unsigned char*>(iv.constData()), encrypt ? 1 : 0)
            != 1)
        return std::nullopt;
    // One block more than the input leaves room for padding: 16 input bytes encrypt to 32, since
    // PKCS#7 adds a whole block to input that already fills its blocks.
    QByteArray output(length + PDF::kBlockLength, '\0');
    int written = 0;
    int finalWritten = 0;
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    const bool ok = EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input),
                        static_cast<int>(length))
            == 1
        && EVP_CipherFinal_ex(context.get(), out + written, &finalWritten) == 1;
    // When decrypting, the final step fails on bad padding, after earlier blocks may already have
    // been written as plain bytes; hence the wipe.
    if (!ok) {
        PDF::wipeBytes(output);
        return std::nullopt;
    }
    // Shrinking keeps the buffer: the tail past the plain bytes is zeroed
    // first, it may hold padding of decrypted data.
    const qsizetype total = written + finalWritten;
    // For a 16-byte ciphertext holding 5 plain bytes, the buffer has 32 bytes, total is 5 and the
    // other 27 are zeroed.
    OPENSSL_cleanse(output.data() + total, static_cast<size_t>(output.size() - total));
    output.truncate(total);
    return output;
}

// Callers may pass null when they don't need the reason.
void setError(Platform::Error* error, PasswordDataContainer::ErrorCode code)
{
    if (error)
        *error = Platform::Error(NSErrorExtra::oruvexErrorDomain(), code);
}

} // namespace

PasswordDataContainer::Parameters PasswordDataContainer::randomParameters()
{
    return { Platform::SecureRandom::bytes(PDF::kSaltLength), Platform::SecureRandom::bytes(PDF::kSaltLength),
        Platform::SecureRandom::bytes(PDF::kIVLength) };
}

std::optional<QByteArray> PasswordDataContainer::encryptData(
    const QByteArray& plain, const QByteArray& password, const Parameters& parameters)
{
    // The container stores no field lengths and decryptData cuts the fields at fixed offsets, so a
    // salt or IV of another size would shift everything after it.
    if (parameters.encryptionSalt.size() != PDF::kSaltLength || parameters.hmacSalt.size() != PDF::kSaltLength
        || parameters.iv.size() != PDF::kIVLength)
        return std::nullopt;
    auto [encryptionKey, hmacKey] = deriveKeys(password, parameters.encryptionSalt, parameters.hmacSalt);
    std::optional<QByteArray> result;
    // Failures fall through instead of returning early, so that both keys are wiped on every path
    // below.
    if (!encryptionKey.isEmpty() && !hmacKey.isEmpty()) {
        if (auto cipherText = runCipher(true, encryptionKey, parameters.iv, plain.constData(), plain.size())) {
            QByteArray message;
            message.append(static_cast<char>(PDF::kContainerVersion));
            message.append(static_cast<char>(PDF::kContainerOptionsPassword));
            message.append(parameters.encryptionSalt);
            message.append(parameters.hmacSalt);
            message.append(parameters.iv);
            message.append(*cipherText);
            // The MAC is taken over the version and options bytes too, so a changed header is
            // detected like changed ciphertext. With 5 plain bytes the message is 34 + 16 = 50
            // bytes and the container 82.
            const QByteArray mac = hmacOf(hmacKey, message.constData(), message.size());
            if (!mac.isEmpty())
                result = message + mac;
        }
    }
    PDF::wipeBytes(encryptionKey);
    PDF::wipeBytes(hmacKey);
    return result;
}

std::optional<QByteArray> PasswordDataContainer::encryptData(const QByteArray& plain, const QByteArray& password)
{
    return encryptData(plain, password, randomParameters());
}

std::optional<QByteArray> PasswordDataContainer::decryptData(
    const QByteArray& container, const QByteArray& password, Platform::Error* error)
{
    // Negative for a very short container, which the size test below refuses before the length is
    // used or a byte is read. A 90-byte container gives 24, not a multiple of 16, and is refused
    // as well.
    const qsizetype cipherLength = container.size() - PDF::kContainerHeaderLength - PDF::kHMACLength;
    if (container.size() < PDF::kMinimumContainerLength || cipherLength % PDF::kBlockLength != 0
        || static_cast<uint8_t>(container.at(0)) != PDF::kContainerVersion
        || static_cast<uint8_t>(container.at(1)) != PDF::kContainerOptionsPassword) {
        setError(error, UnknownHeader);
        return std::nullopt;
    }
    const QByteArray encryptionSalt = container.mid(2, PDF::kSaltLength);
    const QByteArray hmacSalt = container.mid(2 + PDF::kSaltLength, PDF::kSaltLength);
    const QByteArray iv = container.mid(2 + 2 * PDF::kSaltLength, PDF::kIVLength);
    const qsizetype macOffset = container.size() - PDF::kHMACLength;

    auto [encryptionKey, hmacKey] = deriveKeys(password, encryptionSalt, hmacSalt);
    // A failed key derivation leaves this empty, so it is reported as HMACMismatch, just as a
    // wrong password is.
    QByteArray computed = hmacKey.isEmpty() ? QByteArray() : hmacOf(hmacKey, container.constData(), macOffset);
    PDF::wipeBytes(hmacKey);
    // The length is compared first, so that CRYPTO_memcmp never reads 32 bytes from an empty
    // result.
    const bool authentic = computed.size() == PDF::kHMACLength
        && CRYPTO_memcmp(computed.constData(), container.constData() + macOffset, static_cast<size_t>(PDF::kHMACLength))
            == 0;
    if (!authentic) {
        PDF::wipeBytes(encryptionKey);
        setError(error, HMACMismatch);
        return std::nullopt;
    }

    std::optional<QByteArray> plain;
    // Without an encryption key plain stays empty and the outcome is DecryptionFailed, as for a
    // cipher error.
    if (!encryptionKey.isEmpty())
        plain = runCipher(false, encryptionKey, iv, container.constData() + PDF::kContainerHeaderLength, cipherLength);
    PDF::wipeBytes(encryptionKey);
    if (!plain) {
        setError(error, DecryptionFailed);
        return std::nullopt;
    }
    // Clears whatever an earlier call left in the caller's object, so that an error there always
    // belongs to this call.
    if (error)
        *error = Platform::Error();
    return plain;
}
