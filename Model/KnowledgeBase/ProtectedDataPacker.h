#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// The writing side of the protected data form, the exact inverse of
// DataDecompressor: used by the packing tool (kbpack) and by tests that
// build malformed layers.
class ProtectedDataPacker {
public:
    // The protected form of the plain bytes, with fresh password material,
    // salts and IV; none when a layer cannot be built.
    static std::optional<QByteArray> protectData(const QByteArray& plain);

    // The single-entry zip layer "_".
    static std::optional<QByteArray> zippedData(const QByteArray& content);
    // The re-arrangement of a zip layer that unshakeZipData undoes.
    static QByteArray shakeZipData(const QByteArray& zip);
    // The container of the plain bytes under the material's password, with
    // the material inserted at its fixed runs; none for material of the
    // wrong length.
    static std::optional<QByteArray> encodeData(const QByteArray& plain, const QByteArray& material);
    // Only the insertion step, for any container bytes.
    static std::optional<QByteArray> insertPasswordMaterial(const QByteArray& container, const QByteArray& material);
};
