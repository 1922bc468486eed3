/*
 * Undoes the protection in five stages: the outer zip layer is put back in order and unpacked, the
 * result is decrypted, and the inner layer then goes through the same two zip steps. The password
 * travels inside the protected bytes themselves, so decodeData has to separate it from the
 * container before it can decrypt. The stages hand none on to one another, so a failure anywhere
 * ends as none at the end of the chain.
 */
#include "Model/KnowledgeBase/DataDecompressor.h"

#include "Model/KnowledgeBase/DataChangeCommon.h"
#include "Model/KnowledgeBase/MemoryZipArchive.h"
#include "Model/KnowledgeBase/PasswordDataContainer.h"
#include "Model/KnowledgeBase/ProtectedDataFormat.h"

#include <QtDebug>

namespace PDF = ProtectedDataFormat;

namespace {

// Does nothing for none, so the chain can wipe after a stage that failed without testing first.
void wipe(std::optional<QByteArray>& bytes)
{
    if (bytes)
        PDF::wipeBytes(*bytes);
}

// The password's text is zeroed in place too: it lives only for one call.
void wipe(QString& text)
{
    // begin() on a non-const QString detaches shared text, so only a text with no other copy is
    // really zeroed in place.
    if (!text.isEmpty())
        std::fill(text.begin(), text.end(), QChar(0));
}

} // namespace

std::optional<QByteArray> DataDecompressor::decompressData(const std::optional<QByteArray>& data)
{
    // The order of the stages is fixed by the nesting of the layers. Each wipe waits until the
    // following stage has read the buffer; done earlier, that stage would read cleared bytes.
    std::optional<QByteArray> outerZip = unshakeZipData(data);
    std::optional<QByteArray> protectedBytes = unzippedData(outerZip);
    wipe(outerZip);
    std::optional<QByteArray> decrypted = decodeData(protectedBytes);
    wipe(protectedBytes);
    std::optional<QByteArray> innerZip = unshakeZipData(decrypted);
    wipe(decrypted);
    std::optional<QByteArray> plain = unzippedData(innerZip);
    wipe(innerZip);
    return plain;
}

std::optional<QByteArray> DataDecompressor::unshakeZipData(const std::optional<QByteArray>& data)
{
    if (!data)
        return std::nullopt;
    const qsizetype size = data->size();
    // Data shorter than the head length counts as all head, which keeps the tail length from going
    // below zero.
    const qsizetype headLength = std::min(PDF::kShakeHeadLength, size);
    std::optional<QByteArray> tail = dataFromData(*data, 0, size - headLength);
    std::optional<QByteArray> head = dataFromData(*data, size - headLength, headLength);
    if (!tail || !head)
        return std::nullopt;
    // The stored form has the head at the end. With a head length of 4 and bytes 0 to 9, bytes 0
    // to 5 are the tail and are reversed, while bytes 6 to 9 keep their order but have their bits
    // mirrored (0x01 becomes 0x80). The result is 6, 7, 8, 9, 5, 4, 3, 2, 1, 0.
    DataChangeCommon::revertData(*tail);
    for (char& byte : *head)
        byte = static_cast<char>(DataChangeCommon::reverseChar(static_cast<uint8_t>(byte)));

    QByteArray result;
    result.reserve(size);
    DataChangeCommon::appendToData(result, 0, head->size(), *head);
    DataChangeCommon::appendToData(result, 0, tail->size(), *tail);
    wipe(head);
    wipe(tail);
    return result;
}

std::optional<QByteArray> DataDecompressor::unzippedData(const std::optional<QByteArray>& data)
{
    if (!data)
        return std::nullopt;
    std::optional<QByteArray> content
        = MemoryZipArchive::singleEntryContent(*data, QByteArray(PDF::kEntryName), PDF::kMaxEntrySize);
    // Input that was none has already returned, so the warning is logged only for bytes that were
    // really tried.
    if (!content)
        qWarning("DataDecompressor: the archive could not be opened or does not hold exactly one entry \"_\"");
    return content;
}

std::optional<QByteArray> DataDecompressor::decodeData(const std::optional<QByteArray>& data)
{
    // The lengths are tested before the split because the runs sit at fixed offsets and the
    // answers of appendToData are not looked at below.
    if (!data || data->size() <= 15 || data->size() < PDF::kMinimumProtectedLength)
        return std::nullopt;

    // Split at the fixed runs: the material, and the container's own bytes
    // in their order.
    QByteArray material;
    material.reserve(PDF::kPasswordMaterialLength);
    QByteArray container;
    container.reserve(data->size() - PDF::kPasswordMaterialLength);
    qsizetype position = 0;
    // The runs must be in ascending order without overlap, since the gap before each one is
    // run.offset - position. For example, runs of 2 bytes at 3 and 1 byte at 8 in 12 bytes give
    // material 3, 4, 8 and container 0-2, 5-7, 9-11.
    for (const PDF::ByteRun& run : PDF::kPasswordRuns) {
        DataChangeCommon::appendToData(container, position, run.offset - position, *data);
        DataChangeCommon::appendToData(material, run.offset, run.length, *data);
        position = run.offset + run.length;
    }
    // The bytes behind the last run belong to the container too.
    DataChangeCommon::appendToData(container, position, data->size() - position, *data);

    // The password is the upper-case hexadecimal text of the material, not its raw bytes: 0x0A
    // 0xFF becomes the four characters 0AFF. A change of case would give another password.
    QString password = DataChangeCommon::hexStringFromData(material);
    QByteArray passwordBytes = password.toUtf8();
    std::optional<QByteArray> plain = PasswordDataContainer::decryptData(container, passwordBytes);
    PDF::wipeBytes(material);
    PDF::wipeBytes(container);
    PDF::wipeBytes(passwordBytes);
    wipe(password);
    if (!plain || plain->isEmpty())
        return std::nullopt;
    return plain;
}

std::optional<QByteArray> DataDecompressor::dataFromData(const QByteArray& data, qsizetype offset, qsizetype length)
{
    QByteArray result;
    // The range check is left to appendToData; its false is turned into none here.
    if (!DataChangeCommon::appendToData(result, offset, length, data))
        return std::nullopt;
    return result;
}
