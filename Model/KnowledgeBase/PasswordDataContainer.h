#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>

#include <optional>

// The password container of protected data: the RNCryptor data format,
// version 3, password based (layout and parameters in
// ProtectedDataFormat.h).
class PasswordDataContainer {
public:
    // Error codes in the program's error domain.
    enum ErrorCode {
        UnknownHeader = 1, // too short, another version or not password based
        HMACMismatch = 2, // wrong password or altered bytes
        DecryptionFailed = 3,
    };

    // The random values of one container.
    struct Parameters {
        QByteArray encryptionSalt; // kSaltLength bytes
        QByteArray hmacSalt; // kSaltLength bytes
        QByteArray iv; // kIVLength bytes
    };
    static Parameters randomParameters();

    // The container of the plain bytes; none when the parameters have the
    // wrong lengths or the cipher fails.
    static std::optional<QByteArray> encryptData(
        const QByteArray& plain, const QByteArray& password, const Parameters& parameters);
    static std::optional<QByteArray> encryptData(const QByteArray& plain, const QByteArray& password);

    // The plain bytes, or none with the error. The HMAC is verified before
    // anything is decrypted.
    static std::optional<QByteArray> decryptData(
        const QByteArray& container, const QByteArray& password, Platform::Error* error = nullptr);
};
