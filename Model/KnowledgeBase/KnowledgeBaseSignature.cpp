#include "Model/KnowledgeBase/KnowledgeBaseSignature.h"

#include "Platform/Foundation/UserDefaults.h"

#include <openssl/evp.h>

#include <memory>

namespace {

QByteArray strictBase64(const QString& text)
{
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        text.trimmed().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    return result ? *result : QByteArray();
}

} // namespace

QByteArray KnowledgeBaseSignature::decodeKey(const QString& base64)
{
    const QByteArray key = strictBase64(base64);
    return key.size() == kPublicKeyLength ? key : QByteArray();
}

QByteArray KnowledgeBaseSignature::updatePublicKey()
{
    const QVariant stored = Platform::UserDefaults::standardUserDefaults().objectForKey(kUpdatePublicKeyKey);
    if (!stored.isValid())
        return decodeKey(kDefaultUpdatePublicKey);
    if (stored.typeId() != QMetaType::QString)
        return QByteArray();
    return decodeKey(stored.toString());
}

bool KnowledgeBaseSignature::verifyData(
    const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    if (publicKey.size() != kPublicKeyLength || signature.size() != kSignatureLength)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char*>(publicKey.constData()), static_cast<size_t>(publicKey.size())),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 signs the message itself, in one pass: no digest is named.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               static_cast<size_t>(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<size_t>(data.size()))
        == 1;
}

bool KnowledgeBaseSignature::verifyDownload(const QByteArray& data, const QString& signatureBase64)
{
    const QByteArray signature = strictBase64(signatureBase64);
    return !signature.isEmpty() && verifyData(data, signature, updatePublicKey());
}
