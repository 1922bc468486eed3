/*
 * Makes an Ed25519 key pair with OpenSSL, signs bytes with its private half and publishes its
 * public half as Base64 in the user defaults. Storing a downloaded copy runs these steps in order:
 * the public key goes into the settings, the data is signed, and data, version and signature go to
 * the knowledge base's update. Signing and reading the public key give an empty array when OpenSSL
 * reports a failure.
 */
#include "TestSigningKey.h"

#include "Model/KnowledgeBase/KnowledgeBaseSignature.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Platform/Foundation/UserDefaults.h"

#include <openssl/evp.h>

namespace {

EVP_PKEY* generateKey()
{
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY* key = nullptr;
    // If the context can't be made or prepared, `key` stays null and the caller gets null.
    if (context && EVP_PKEY_keygen_init(context) == 1)
        EVP_PKEY_keygen(context, &key);
    EVP_PKEY_CTX_free(context);
    return key;
}

} // namespace

TestSigningKey::TestSigningKey()
    : m_key(generateKey(), &EVP_PKEY_free)
{
}

TestSigningKey::~TestSigningKey() = default;

const TestSigningKey& TestSigningKey::shared()
{
    static const TestSigningKey key;
    return key;
}

QByteArray TestSigningKey::publicKey() const
{
    QByteArray raw(KnowledgeBaseSignature::kPublicKeyLength, '\0');
    // OpenSSL reads this as the room in the buffer and writes back the number of bytes it filled.
    size_t length = static_cast<size_t>(raw.size());
    if (!m_key || EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length) != 1)
        return QByteArray();
    return raw;
}

QByteArray TestSigningKey::sign(const QByteArray& data) const
{
    QByteArray signature(KnowledgeBaseSignature::kSignatureLength, '\0');
    size_t length = static_cast<size_t>(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Ed25519 does its own hashing, so the digest argument is null and the whole message is signed
    // in one call.
    const bool signedOk = context && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, m_key.get()) == 1
        && EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
               reinterpret_cast<const unsigned char*>(data.constData()), static_cast<size_t>(data.size()))
            == 1;
    EVP_MD_CTX_free(context);
    return signedOk ? signature : QByteArray();
}

QString TestSigningKey::signBase64(const QByteArray& data) const
{
    return QString::fromLatin1(sign(data).toBase64());
}

void TestSigningKey::trust() const
{
    Platform::UserDefaults::standardUserDefaults().setObject(
        KnowledgeBaseSignature::kUpdatePublicKeyKey, QString::fromLatin1(publicKey().toBase64()));
}

bool TestSigningKey::storeDownloadedCopy(const std::optional<QByteArray>& data, std::optional<int> version) const
{
    // This replaces the update key in the settings, and the replacement stays there after the
    // call.
    trust();
    return NSUserDefaultsKnowledgeBase::updateKnowledgeBase(data, version, data ? signBase64(*data) : QString());
}
