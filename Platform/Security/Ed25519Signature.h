#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {

// Ed25519 signatures of downloads: only data signed by the holder of the
// private half of a public key held in the settings is trusted.
class Ed25519Signature {
public:
    static constexpr int kPublicKeyLength = 32;
    static constexpr int kSignatureLength = 64;

    // Whether the signature (raw, 64 bytes) is the key's (raw, 32 bytes)
    // signature of the data.
    static bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
    // The raw bytes of strict base64 text of exactly that many bytes;
    // empty otherwise.
    static QByteArray decodeBase64(const QString& base64, int length);
};

} // namespace Platform
