#pragma once

#include <QByteArray>

#include <optional>

// Turns the program's protected data (the knowledge base "auth.cer", the
// packaged script handler) back into plain bytes. Stateless; runs on the
// caller's thread. Every layer is opened in memory and every intermediate
// buffer is zeroed once the next stage has used it.
class DataDecompressor {
public:
    // The plain bytes, or none when any layer is malformed.
    static std::optional<QByteArray> decompressData(const std::optional<QByteArray>& data);

    // Undoes the re-arrangement of a zip layer.
    static std::optional<QByteArray> unshakeZipData(const std::optional<QByteArray>& data);
    // The content of the archive's single entry "_".
    static std::optional<QByteArray> unzippedData(const std::optional<QByteArray>& data);
    // Takes the password material out of the protected bytes and decrypts
    // the container; none for 15 bytes or fewer, a wrong password or
    // altered bytes, and for an empty result.
    static std::optional<QByteArray> decodeData(const std::optional<QByteArray>& data);

    // A copy of the range of the source; none when the range does not lie
    // inside it.
    static std::optional<QByteArray> dataFromData(const QByteArray& data, qsizetype offset, qsizetype length);
};
