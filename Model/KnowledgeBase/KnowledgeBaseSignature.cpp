/*
 * Decodes base64 keys and signatures strictly and checks data against them with Ed25519. Text that
 * does not decode becomes an empty array, which callers treat as having no value.
 */
#include "Model/KnowledgeBase/KnowledgeBaseSignature.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Ed25519Signature.h"

namespace {

QByteArray strictBase64(const QString& text)
{
    // A character outside Latin-1 turns into "?", which is not in the base64 alphabet, so it makes
    // the decoding fail too.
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
    // Looked up for each check, so a changed setting counts from the next one on. Only an absent
    // setting selects the default key.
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
    return Platform::Ed25519Signature::verify(data, signature, publicKey);
}

bool KnowledgeBaseSignature::verifyDownload(const QByteArray& data, const QString& signatureBase64)
{
    const QByteArray signature = strictBase64(signatureBase64);
    return !signature.isEmpty() && verifyData(data, signature, updatePublicKey());
}
