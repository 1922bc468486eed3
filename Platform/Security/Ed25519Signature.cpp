/*
 * Checks Ed25519 signatures with OpenSSL and decodes the base64 text that keys and signatures may
 * come in. A failed decode gives an empty array, which verify() then refuses by its length.
 */
#include "Platform/Security/Ed25519Signature.h"

#include <openssl/evp.h>

#include <memory>

namespace Platform {

bool Ed25519Signature::verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    if (publicKey.size() != kPublicKeyLength || signature.size() != kSignatureLength)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char*>(publicKey.constData()), size_t(publicKey.size())),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means a match; 0 and negative results are a mismatch or an error.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()))
        == 1;
}

QByteArray Ed25519Signature::decodeBase64(const QString& base64, int length)
{
    // Trimming lets text with a trailing newline pass, while a stray character inside it still
    // fails the decoding.
    const auto decoded
        = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != length)
        return {};
    return decoded.decoded;
}

} // namespace Platform
