/*
 * Provides file names, temporary paths and small byte operations. The path builders form a chain:
 * buildTempPath passes a null folder to buildTempPathInPath, which then uses fixedTempFolder and
 * adds a name from randomStringWithLength. The byte helpers are independent of one another;
 * revertData and appendToData change the caller's buffer, the others return new values.
 */
#include "Model/KnowledgeBase/DataChangeCommon.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/KnowledgeBase/ProtectedDataFormat.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SecureRandom.h"

namespace {

// Holds no slash or dot, so a generated name is always a single path component.
const QString kAlphanumerics = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

} // namespace

QString DataChangeCommon::innerFileName()
{
    return QString::fromLatin1(ProtectedDataFormat::kEntryName);
}

QString DataChangeCommon::tmpFileName()
{
    return QStringLiteral("tmp.dat");
}

QString DataChangeCommon::fixedTempFolder()
{
    QString folder = Platform::FileManager::temporaryDirectory();
    if (folder.isEmpty())
        folder = QStringLiteral("/tmp");
    return folder + QStringLiteral("/BriskoDataChange");
}

QString DataChangeCommon::buildTempPath()
{
    return buildTempPathInPath(QString());
}

// Only a path is built here; creating the file, and the folder if need be, is left to the caller.
// A null folder selects the fixed temporary one.
QString DataChangeCommon::buildTempPathInPath(const QString& folder)
{
    QString base = folder.isNull() ? fixedTempFolder() : folder;
    // Strips trailing slashes but keeps a lone "/": "/a//" becomes "/a". The prefix below then
    // ends in exactly one slash, also for the root.
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString prefix = base == QLatin1String("/") ? base : base + QLatin1Char('/');
    // Each name already taken makes the next one a character longer, 10, then 11 and so on, so the
    // supply of names cannot run out.
    for (int length = 10;; ++length) {
        const QString candidate = prefix + randomStringWithLength(length);
        // A dangling link counts as existing: it would be followed on create.
        if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(candidate))
            return candidate;
    }
}

QString DataChangeCommon::randomStringWithLength(int count, const QString& alphabet)
{
    // An empty alphabet has no valid index to draw, so it gives a null string, as does a count of
    // 0 or less.
    if (count <= 0 || alphabet.isEmpty())
        return QString();
    QString result;
    result.reserve(count);
    const auto size = static_cast<uint32_t>(alphabet.size());
    for (int i = 0; i < count; ++i)
        result.append(alphabet.at(static_cast<qsizetype>(Platform::SecureRandom::uniform(size))));
    return result;
}

QString DataChangeCommon::randomStringWithLength(int count)
{
    return randomStringWithLength(count, kAlphanumerics);
}

QString DataChangeCommon::hexStringFromData(const QByteArray& data)
{
    static const char kDigits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(data.size() * 2);
    for (char c : data) {
        // char may be signed; without the cast a byte such as 0xAF would be negative and its shift
        // would give a negative index. Here it yields digits 10 and 15, "AF".
        const auto byte = static_cast<uint8_t>(c);
        text.append(QLatin1Char(kDigits[byte >> 4]));
        text.append(QLatin1Char(kDigits[byte & 0x0F]));
    }
    return text;
}

// Reverses the order of the bytes, not the bits in them: 01 02 03 becomes 03 02 01. Fewer than two
// bytes are left as they are.
void DataChangeCommon::revertData(QByteArray& data)
{
    const qsizetype size = data.size();
    if (size < 2)
        return;
    QByteArray reversed(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        reversed[i] = data.at(size - 1 - i);
    // Copy back rather than swap buffers, so that the caller's buffer is the
    // one that holds the data and the temporary one can be zeroed.
    std::copy(reversed.cbegin(), reversed.cend(), data.begin());
    // Must follow the copy, which still reads from this buffer.
    ProtectedDataFormat::wipeBytes(reversed);
}

// Mirrors the bits by moving the lowest bit of byte into result eight times: 0xB0 (10110000)
// becomes 0x0D (00001101). Applying it twice gives the original byte.
uint8_t DataChangeCommon::reverseChar(uint8_t byte)
{
    uint8_t result = 0;
    for (int bit = 0; bit < 8; ++bit) {
        result = static_cast<uint8_t>((result << 1) | (byte & 1));
        byte >>= 1;
    }
    return result;
}

bool DataChangeCommon::appendToData(QByteArray& target, qsizetype offset, qsizetype length, const QByteArray& source)
{
    // Comparing length with what remains after offset avoids the sum offset + length, which could
    // overflow. With 10 source bytes and offset 8, a length of 3 exceeds the remaining 2 and fails
    // before target is touched; offset 10 with length 0 succeeds and adds nothing.
    if (offset < 0 || length < 0 || offset > source.size() || length > source.size() - offset)
        return false;
    target.reserve(target.size() + length);
    for (qsizetype i = 0; i < length; ++i)
        target.append(source.at(offset + i));
    return true;
}
