/*
 * Builds the protected form from the inside out: zip, shake, encrypt, insert the password
 * material, zip and shake again. protectData runs the whole chain, and a layer that fails ends it
 * without a result. The single steps keep no state and can be called alone.
 */
#include "Model/KnowledgeBase/ProtectedDataPacker.h"

#include "Model/KnowledgeBase/DataChangeCommon.h"
#include "Model/KnowledgeBase/MemoryZipArchive.h"
#include "Model/KnowledgeBase/PasswordDataContainer.h"
#include "Model/KnowledgeBase/ProtectedDataFormat.h"
#include "Platform/Foundation/SecureRandom.h"

namespace PDF = ProtectedDataFormat;

std::optional<QByteArray> ProtectedDataPacker::zippedData(const QByteArray& content)
{
    return MemoryZipArchive::archiveWithEntries({ { QByteArray(PDF::kEntryName), content } });
}

QByteArray ProtectedDataPacker::shakeZipData(const QByteArray& zip)
{
    // A 100-byte zip yields its last 71 bytes reversed, then its first 29 in their old order, each
    // with its bits mirrored. With 29 bytes or fewer the tail is empty.
    const qsizetype headLength = std::min(PDF::kShakeHeadLength, zip.size());
    QByteArray tail = zip.mid(headLength);
    DataChangeCommon::revertData(tail);
    QByteArray result = tail;
    for (qsizetype i = 0; i < headLength; ++i)
        result.append(static_cast<char>(DataChangeCommon::reverseChar(static_cast<uint8_t>(zip.at(i)))));
    return result;
}

std::optional<QByteArray> ProtectedDataPacker::insertPasswordMaterial(
    const QByteArray& container, const QByteArray& material)
{
    if (material.size() != PDF::kPasswordMaterialLength)
        return std::nullopt;
    QByteArray result;
    qsizetype containerPosition = 0;
    qsizetype materialPosition = 0;
    // The runs must ascend, because each offset counts in the result built so far. Container bytes
    // 0 to 10 come first, then material 0 to 7 at offset 11; container bytes 11 to 36 follow, then
    // material 8 to 15 at offset 45.
    for (const PDF::ByteRun& run : PDF::kPasswordRuns) {
        // The container bytes that lie before this run in the result.
        const qsizetype before = run.offset - result.size();
        if (!DataChangeCommon::appendToData(result, containerPosition, before, container))
            return std::nullopt;
        containerPosition += before;
        DataChangeCommon::appendToData(result, materialPosition, run.length, material);
        materialPosition += run.length;
    }
    // The rest of the container, from byte 37 on; an 82-byte container grows to 98 bytes.
    DataChangeCommon::appendToData(result, containerPosition, container.size() - containerPosition, container);
    return result;
}

std::optional<QByteArray> ProtectedDataPacker::encodeData(const QByteArray& plain, const QByteArray& material)
{
    // Tested here as well as in insertPasswordMaterial, so that unusable material is refused
    // before the costly key derivation.
    if (material.size() != PDF::kPasswordMaterialLength)
        return std::nullopt;
    const QByteArray password = DataChangeCommon::hexStringFromData(material).toUtf8();
    const std::optional<QByteArray> container = PasswordDataContainer::encryptData(plain, password);
    if (!container)
        return std::nullopt;
    return insertPasswordMaterial(*container, material);
}

std::optional<QByteArray> ProtectedDataPacker::protectData(const QByteArray& plain)
{
    const std::optional<QByteArray> innerZip = zippedData(plain);
    if (!innerZip)
        return std::nullopt;
    // The same material must give the password and be inserted, since a reader can recover the
    // password only from these bytes.
    const QByteArray material = Platform::SecureRandom::bytes(PDF::kPasswordMaterialLength);
    const std::optional<QByteArray> protectedBytes = encodeData(shakeZipData(*innerZip), material);
    if (!protectedBytes)
        return std::nullopt;
    const std::optional<QByteArray> outerZip = zippedData(*protectedBytes);
    if (!outerZip)
        return std::nullopt;
    return shakeZipData(*outerZip);
}
