#pragma once

#include <QByteArray>
#include <QString>

// Checks that a downloaded knowledge base comes from its maker. Downloaded
// copies carry removal scripts, some run with administrator rights, so a
// copy is used only when its Ed25519 signature verifies against the public
// key held in the settings. Only the maker holds the private half.
class KnowledgeBaseSignature {
public:
    // Settings key of the public key: the raw 32-byte Ed25519 key, base64.
    static inline const QString kUpdatePublicKeyKey = QStringLiteral("KnowledgeBase:UpdatePublicKey");
    // The maker's public key, used while the setting is absent.
    static inline const QString kDefaultUpdatePublicKey
        = QStringLiteral("3waKJKKtIZqnTiLeTAce91YrqmWdbYXUVOAfzunE5kk=");
    static constexpr int kPublicKeyLength = 32;
    static constexpr int kSignatureLength = 64;

    // The raw key to verify with: the setting when present, else the
    // default. Empty when the setting holds no valid key, so that a broken
    // setting refuses every download rather than trusting anything.
    static QByteArray updatePublicKey();

    // Whether the signature (raw, 64 bytes) is the key's Ed25519
    // signature of the data.
    static bool verifyData(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
    // The same with the signature as base64 text, as the descriptor carries
    // it, and the key from the settings.
    static bool verifyDownload(const QByteArray& data, const QString& signatureBase64);

    // The raw key in a base64 setting value; empty unless it is exactly
    // kPublicKeyLength bytes of strict base64.
    static QByteArray decodeKey(const QString& base64);
};
