/*
 * Tests the packing of the knowledge base and its exact reversal. Content goes into a zip with the
 * single entry "_", the zip's bytes are rearranged, the result is encrypted with password material
 * woven in, and that is zipped and rearranged once more. DataDecompressor undoes these steps in
 * reverse and gives no result as soon as one of them does not fit. The helpers build single
 * layers, so that a test can break one and keep the others intact. The container, the key
 * derivation and the zip reader are also tested on their own, against fixed vectors, OpenSSL and
 * exact limits.
 */
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/KeyDerivation.h"
#include "Model/KnowledgeBase/MemoryZipArchive.h"
#include "Model/KnowledgeBase/PasswordDataContainer.h"
#include "Model/KnowledgeBase/ProtectedDataFormat.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"

#include "Core/PathsGenerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SecureRandom.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <openssl/evp.h>

#include <functional>

namespace ProtectedDataTestFile {

namespace PDF = ProtectedDataFormat;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Everything below the folders, so that a test sees any file left behind.
QStringList treeListing(const QStringList& folders)
{
    QStringList entries;
    for (const QString& folder : folders) {
        // Hidden and System are included because temporary files often have hidden names, and Qt
        // lists pipes and broken links just with System.
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next();
    }
    // The iterator promises no order, and two listings are compared as a whole.
    entries.sort();
    return entries;
}

QStringList watchedFolders()
{
    // The places where a decoder working through files would be likely to leave some.
    return { Platform::FileManager::temporaryDirectory(),
        PathsGenerator::GetInstance().buildUserApplicationSupportDirectory() };
}

QByteArray zipOf(const QList<MemoryZipArchive::Entry>& entries)
{
    return MemoryZipArchive::archiveWithEntries(entries).value();
}

QByteArray zipLayer(const QByteArray& content)
{
    // One layer as the decoder expects it: exactly one entry, named "_", with the archive's bytes
    // rearranged. Packing uses this form twice, inside and outside the encryption.
    return ProtectedDataPacker::shakeZipData(zipOf({ { "_", content } }));
}

QByteArray material()
{
    // New random bytes at each call, so two containers made with it do not share their password
    // material.
    return Platform::SecureRandom::bytes(PDF::kPasswordMaterialLength);
}

// The protected file around the given inner zip layer (already shaken).
QByteArray protectInnerLayer(const QByteArray& innerLayer)
{
    // Encrypts the given bytes and adds a correct outer layer. A broken inner layer is therefore
    // reached only after the outer zip and the decryption have succeeded.
    return zipLayer(ProtectedDataPacker::encodeData(innerLayer, material()).value());
}

const QByteArray kDocument = QByteArrayLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<base><rules/><skipList><item>~/Library/x</item></skipList></base>\n");

QString kbpackPath()
{
    // The tool is expected in a bin folder beside the app bundle, so it has to be built before
    // these tests run.
    return QFileInfo(TestSupport::mainAppBundlePath()).absolutePath() + QStringLiteral("/bin/kbpack");
}

int runKbpack(const QStringList& arguments)
{
    QProcess process;
    process.start(kbpackPath(), arguments);
    // Also false when the program could not be started. Together with a crash, which is caught
    // below, this gives -1, a value apart from the tool's own success code 0.
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray fromHex(const char* text)
{
    // The spaces just group the digits of the vectors for reading and are dropped before decoding.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

TEST(ProtectedDataTest, EmbeddedKnowledgeBaseDecodesToItsSourceByteForByte)
{
    // From the source folder itself: a cached build may name this file by a
    // relative path.
    const QString source = QStringLiteral(BRISKO_SOURCE_DIR "/Resources/KnowledgeBase/KnowledgeBase.xml");
    const QByteArray xml = readFile(source);
    // readFile() gives empty bytes for a missing file, so a wrong path is reported here with its
    // name instead of as a decoding error.
    ASSERT_FALSE(xml.isEmpty()) << source.toStdString();
    const QByteArray packed = readFile(TestSupport::mainAppBundlePath() + "/Contents/Resources/auth.cer");
    ASSERT_FALSE(packed.isEmpty());
    // Compares bytes and not parsed content, so a changed space in the source is enough to fail
    // until the embedded copy is packed again.
    EXPECT_EQ(DataDecompressor::decompressData(packed), std::optional<QByteArray>(xml));
}

TEST(ProtectedDataTest, ToolOutputDecodesToItsInput)
{
    // One MiB of random bytes hardly compresses and is no text, which shows that the tool packs
    // any content and not just XML.
    QByteArray random = Platform::SecureRandom::bytes(1 << 20);
    const std::vector<std::pair<const char*, QByteArray>> inputs {
        { "one byte", QByteArray("x") },
        { "document", kDocument },
        { "a block of binary", random },
    };
    for (const auto& [name, content] : inputs) {
        SCOPED_TRACE(name);
        const QString input = QDir::tempPath() + "/kb-input.xml";
        const QString output = QDir::tempPath() + "/kb-output.cer";
        ASSERT_TRUE(writeFile(input, content));
        // The same output path is used for each input, so the tool has to replace an existing
        // file.
        ASSERT_EQ(runKbpack({ input, output }), 0);
        const QByteArray packed = readFile(output);
        EXPECT_EQ(DataDecompressor::decompressData(packed), std::optional<QByteArray>(content));
        // The plain bytes do not appear in what is shipped.
        if (content.size() > 16) {
            // A packed file that merely stored its content would show these first 16 bytes. The
            // one-byte input is left out, since a single byte is likely to turn up by chance.
            EXPECT_FALSE(packed.contains(content.left(16)));
        }
    }
}

TEST(ProtectedDataTest, ToolRefusesMissingOrEmptyInput)
{
    const QString empty = QDir::tempPath() + "/empty.xml";
    ASSERT_TRUE(writeFile(empty, QByteArray()));
    const QString output = QDir::tempPath() + "/out.cer";
    EXPECT_NE(runKbpack({ empty, output }), 0);
    EXPECT_NE(runKbpack({ QDir::tempPath() + "/missing.xml", output }), 0);
    // A call without an output path has to fail too.
    EXPECT_NE(runKbpack({ empty }), 0);
    // Looked at after all three runs: a refused input must not leave even an empty output file.
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST(ProtectedDataTest, EveryFileHasItsOwnPasswordMaterial)
{
    const QByteArray first = ProtectedDataPacker::protectData(kDocument).value();
    const QByteArray second = ProtectedDataPacker::protectData(kDocument).value();
    EXPECT_NE(first, second);
    // The packed bytes differ through their random parts, yet the content that comes out is the
    // same.
    EXPECT_EQ(DataDecompressor::decompressData(first), DataDecompressor::decompressData(second));
}

TEST(ProtectedDataTest, UnshakeInvertsTheToolsRearrangement)
{
    const QByteArray random = Platform::SecureRandom::bytes(4096);
    // The rearrangement depends on the head length, so the lengths lie just below, at and just
    // above it, besides the empty, the one-byte and a much longer input.
    for (qsizetype length : { qsizetype(0), qsizetype(1), PDF::kShakeHeadLength - 1, PDF::kShakeHeadLength,
             PDF::kShakeHeadLength + 1, qsizetype(4096) }) {
        SCOPED_TRACE(length);
        const QByteArray original = random.left(length);
        const QByteArray shaken = ProtectedDataPacker::shakeZipData(original);
        EXPECT_EQ(shaken.size(), length);
        if (length > 1) {
            // Zero or one byte can only be arranged in one way, so a difference is asked for from
            // two bytes on.
            EXPECT_NE(shaken, original);
        }
        EXPECT_EQ(DataDecompressor::unshakeZipData(shaken), std::optional<QByteArray>(original));
    }
    // A missing input passes through as a missing result, which lets the decoding steps be chained
    // without checks in between.
    EXPECT_FALSE(DataDecompressor::unshakeZipData(std::nullopt).has_value());
}

TEST(ProtectedDataTest, EveryBrokenLayerGivesNoneAndLeavesNoFile)
{
    const QByteArray good = ProtectedDataPacker::protectData(kDocument).value();
    // The encrypted bytes without their outer zip, so that the cases below can wrap them in outer
    // zips that are wrong in one respect.
    const QByteArray goodProtected = ProtectedDataPacker::encodeData(zipLayer(kDocument), material()).value();
    const QByteArray innerLayer = zipLayer(kDocument);
    // Fixed and unrelated to any password material, so a container encrypted with it cannot be
    // opened from the material it carries.
    const QByteArray password = "not the material's password";

    // Ordered from the outside in: damage to the whole file, then a wrong outer zip, then the
    // encrypted part, then the inner zip. The layers around the broken one are built correctly, so
    // the decoder gets as far as the fault. The cases are functions, so that their bytes, which
    // for the last one exceed the entry limit, are built just when needed.
    const std::vector<std::pair<const char*, std::function<QByteArray()>>> cases {
        { "empty file", [] { return QByteArray(); } },
        { "truncated to half", [&] { return good.left(good.size() / 2); } },
        { "last byte cut", [&] { return good.chopped(1); } },
        { "first byte cut", [&] { return good.mid(1); } },
        { "byte in the middle changed",
            [&] {
                QByteArray bytes = good;
                bytes[bytes.size() / 2] = static_cast<char>(bytes.at(bytes.size() / 2) ^ 0x20);
                return bytes;
            } },
        { "outer zip not re-arranged",
            [&] {
                return zipOf({ { "_", goodProtected } });
            } },
        { "outer entry with another name",
            [&] {
                return ProtectedDataPacker::shakeZipData(zipOf({ { "x", goodProtected } }));
            } },
        { "outer entry named as a path",
            [&] {
                return ProtectedDataPacker::shakeZipData(zipOf({ { "../_", goodProtected } }));
            } },
        { "outer entry in a folder",
            [&] {
                return ProtectedDataPacker::shakeZipData(zipOf({ { "a/_", goodProtected } }));
            } },
        { "outer zip with two entries",
            [&] {
                return ProtectedDataPacker::shakeZipData(zipOf({ { "_", goodProtected }, { "y", "1" } }));
            } },
        { "outer zip with two entries named _",
            [&] {
                return ProtectedDataPacker::shakeZipData(zipOf({ { "_", goodProtected }, { "_", goodProtected } }));
            } },
        { "outer entry empty", [] { return zipLayer(QByteArray()); } },
        { "protected bytes of 15 bytes", [] { return zipLayer(QByteArray(15, 'a')); } },
        { "container without password material",
            [&] { return zipLayer(PasswordDataContainer::encryptData(innerLayer, password).value()); } },
        { "material that does not match the password",
            [&] {
                const QByteArray container = PasswordDataContainer::encryptData(innerLayer, password).value();
                // The container is well formed and has material in its place, but these fresh
                // random bytes do not lead to the password it was encrypted with.
                return zipLayer(ProtectedDataPacker::insertPasswordMaterial(container, material()).value());
            } },
        { "decrypted bytes not a zip", [] { return protectInnerLayer(kDocument); } },
        { "inner zip not re-arranged",
            [] {
                return protectInnerLayer(zipOf({ { "_", kDocument } }));
            } },
        { "inner entry with another name",
            [] {
                // The name is checked in the inner zip as well: the content is the right document,
                // and still the entry has to be called "_".
                return protectInnerLayer(ProtectedDataPacker::shakeZipData(zipOf({ { "doc.xml", kDocument } })));
            } },
        { "inner zip with two entries",
            [] {
                return protectInnerLayer(
                    ProtectedDataPacker::shakeZipData(zipOf({ { "_", kDocument }, { "other", kDocument } })));
            } },
        { "inner entry larger than the limit",
            [] { return protectInnerLayer(zipLayer(QByteArray(PDF::kMaxEntrySize + 1, '\0'))); } },
    };

    // Taken after the good file was packed, so that the comparison covers the decoding alone.
    const QStringList before = treeListing(watchedFolders());
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(DataDecompressor::decompressData(make()).has_value());
    }
    EXPECT_FALSE(DataDecompressor::decompressData(std::nullopt).has_value());
    // Compared once after all the failures, since a decoder that stops halfway is the one most
    // likely to leave a file behind.
    EXPECT_EQ(treeListing(watchedFolders()), before);
    // And the good file still decodes, so the cases above failed for their
    // own fault.
    EXPECT_EQ(DataDecompressor::decompressData(good), std::optional<QByteArray>(kDocument));
}

TEST(ProtectedDataTest, DecodeDataNeedsMoreThanFifteenBytes)
{
    // 15 is the longest input refused for its length alone. The one-byte text further down passes
    // because its encoded form is much longer than that.
    for (int length : { 0, 1, 15 }) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(DataDecompressor::decodeData(Platform::SecureRandom::bytes(length)).has_value());
    }
    EXPECT_FALSE(DataDecompressor::decodeData(std::nullopt).has_value());
    const QByteArray plain = "x";
    EXPECT_EQ(DataDecompressor::decodeData(ProtectedDataPacker::encodeData(plain, material()).value()),
        std::optional<QByteArray>(plain));
}

TEST(ProtectedDataTest, TamperingAnywhereInTheContainerIsDetected)
{
    const QByteArray password = "0A1B2C";
    const QByteArray plain = QByteArray(40, 'p');
    const QByteArray container = PasswordDataContainer::encryptData(plain, password).value();
    // The HMAC fills the end of the container, so the last cipher byte lies at macOffset - 1.
    const qsizetype macOffset = container.size() - PDF::kHMACLength;
    // The offsets follow the layout: version, options, two salts, IV, cipher bytes, HMAC. With the
    // 8-byte salts used in the vectors further down, the second salt begins at 2 + 8 = 10 and the
    // IV at 2 + 16 = 18. Version and options are judged first and give UnknownHeader. A change
    // anywhere else, the HMAC itself included, gives HMACMismatch.
    const std::vector<std::tuple<const char*, qsizetype, qint64>> cases {
        { "version", 0, PasswordDataContainer::UnknownHeader },
        { "options", 1, PasswordDataContainer::UnknownHeader },
        { "encryption salt", 2, PasswordDataContainer::HMACMismatch },
        { "HMAC salt", 2 + PDF::kSaltLength, PasswordDataContainer::HMACMismatch },
        { "IV", 2 + 2 * PDF::kSaltLength, PasswordDataContainer::HMACMismatch },
        { "first cipher byte", PDF::kContainerHeaderLength, PasswordDataContainer::HMACMismatch },
        { "last cipher byte", macOffset - 1, PasswordDataContainer::HMACMismatch },
        { "first HMAC byte", macOffset, PasswordDataContainer::HMACMismatch },
        { "last HMAC byte", container.size() - 1, PasswordDataContainer::HMACMismatch },
    };
    for (const auto& [name, offset, code] : cases) {
        SCOPED_TRACE(name);
        QByteArray tampered = container;
        // One flipped bit is enough, and the length stays the same, so the length check cannot be
        // what refuses it.
        tampered[offset] = static_cast<char>(tampered.at(offset) ^ 0x01);
        Platform::Error error;
        EXPECT_FALSE(PasswordDataContainer::decryptData(tampered, password, &error).has_value());
        EXPECT_EQ(error.code(), code);
    }

    Platform::Error error;
    // A wrong password gives the same code as altered bytes, so a caller cannot tell the two apart
    // by it.
    EXPECT_FALSE(PasswordDataContainer::decryptData(container, "0A1B2D", &error).has_value());
    EXPECT_EQ(error.code(), PasswordDataContainer::HMACMismatch);
    EXPECT_FALSE(PasswordDataContainer::decryptData(container.chopped(1), password, &error).has_value());
    // Cutting one byte gives UnknownHeader and not HMACMismatch: a length that cannot be right is
    // refused before the HMAC is compared.
    EXPECT_EQ(error.code(), PasswordDataContainer::UnknownHeader);
    EXPECT_EQ(PasswordDataContainer::decryptData(container, password, &error), std::optional<QByteArray>(plain));
    // The same error object still held the previous failure, so a successful call has to clear it.
    EXPECT_TRUE(error.isNull());
}

TEST(ProtectedDataTest, ContainerFollowsThePublishedFormatVectors)
{
    // The fields are hex text, apart from the title and the password, whose bytes are used as they
    // stand.
    struct Vector {
        const char* title;
        const char* password;
        const char* encryptionSalt;
        const char* hmacSalt;
        const char* iv;
        const char* plain;
        const char* container;
    };
    const Vector vectors[] = {
        { "one byte", "thepassword", "0001020304050607", "0102030405060708", "02af42317f33fe8029fdcb945be85a4b", "01",
            "03010001 02030405 06070102 03040506 07080203 04050607 08090a0b 0c0d0e0f 0001a1f8 730e0bf4 80eb7b70 "
            "f690abf2 1e029514 164ad3c4 74a51b30 c7eaa1ca 545b7de3 de5b010a cbad0a9a 13857df6 96a8" },
        { "exactly one block", "thepassword", "0102030405060700", "0203040506070801",
            "030405060708090a0b0c0d0e0f000102", "0123456789abcdef",
            "03010102 03040506 07000203 04050607 08010304 05060708 090a0b0c 0d0e0f00 01020e43 7fe80930 9c03fd53 "
            "a475131e 9a1978b8 eaef576f 60adb8ce 2320849b a32d7429 00438ba8 97d22210 c76c35c8 49df" },
        { "more than one block", "thepassword", "0203040506070001", "0304050607080102",
            "0405060708090a0b0c0d0e0f00010203", "0123456789abcdef 01234567",
            "03010203 04050607 00010304 05060708 01020405 06070809 0a0b0c0d 0e0f0001 0203e01b bda5df2c a8adace3 "
            "8f6c588d 291e03f9 51b78d34 17bc2816 581dc6b7 67f1a2e5 7597512b 18e1638f 21235fa5 928c" },
        { "multibyte password", "\xe4\xb8\xad\xe6\x96\x87\xe5\xaf\x86\xe7\xa0\x81", "0304050607000102",
            "0405060708010203", "05060708090a0b0c0d0e0f0001020304", "23456789abcdef 0123456701",
            "03010304 05060700 01020405 06070801 02030506 0708090a 0b0c0d0e 0f000102 03048a9e 08bdec1c 4bfe13e8 "
            "1fb85f00 9ab3ddb9 1387e809 c4ad86d9 e8a60145 57716657 bd317d4b b6a76446 15b3de40 2341" },
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.title);
        // Salts and IV are given here instead of being drawn at random, which makes the output
        // repeatable and comparable byte for byte.
        const PasswordDataContainer::Parameters parameters { fromHex(v.encryptionSalt), fromHex(v.hmacSalt),
            fromHex(v.iv) };
        const QByteArray expected = fromHex(v.container);
        // Both directions are checked against the fixed bytes. A round trip alone would also pass
        // if encryption and decryption shared the same mistake.
        EXPECT_EQ(PasswordDataContainer::encryptData(fromHex(v.plain), v.password, parameters),
            std::optional<QByteArray>(expected));
        EXPECT_EQ(
            PasswordDataContainer::decryptData(expected, v.password), std::optional<QByteArray>(fromHex(v.plain)));
    }
}

TEST(ProtectedDataTest, KeyDerivationGivesTheBytesOfOpenSSLsOwn)
{
    struct Case {
        const char* title;
        QByteArray password;
        QByteArray salt;
        int rounds;
        qsizetype length;
    };
    // SHA-1 gives 20 bytes at a time, so 41 bytes need two whole digests and one byte of a third.
    // HMAC takes a key of up to 64 bytes as it is and hashes a longer one first, hence the
    // passwords of 64 and 65 bytes. The data with nul bytes carry explicit lengths, 9 and 5,
    // because a plain literal would end at the nul.
    const Case cases[] = {
        { "one round, one digest", "password", "salt", 1, 20 },
        { "two rounds", "password", "salt", 2, 20 },
        { "the containers' own", "thepassword", fromHex("0001020304050607"), PDF::kPBKDF2Rounds, PDF::kKeyLength },
        { "a key of two digests and a part", "passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
            41 },
        { "a short key", "pass", "salt", 3, 1 },
        { "nul bytes", QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16 },
        { "a password of one block", QByteArray(64, 'p'), "salt", 5, 32 },
        { "a password longer than a block", QByteArray(65, 'p'), "salt", 5, 32 },
        { "no password", QByteArray(), "salt", 5, 32 },
        { "no salt", "password", QByteArray(), 5, 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // OpenSSL writes straight into this buffer, so it needs its full length beforehand.
        QByteArray expected(c.length, '\0');
        ASSERT_EQ(PKCS5_PBKDF2_HMAC(c.password.constData(), int(c.password.size()),
                      reinterpret_cast<const unsigned char*>(c.salt.constData()), int(c.salt.size()), c.rounds,
                      EVP_sha1(), int(c.length), reinterpret_cast<unsigned char*>(expected.data())),
            1);
        // Compared as hex, so that a failure prints readable text.
        EXPECT_EQ(KeyDerivation::pbkdf2HmacSha1(c.password, c.salt, c.rounds, c.length).toHex(), expected.toHex());
    }
    // The published vector of one round.
    EXPECT_EQ(KeyDerivation::pbkdf2HmacSha1("password", "salt", 1, 20).toHex(),
        QByteArray("0c60c80f961f0e71f3a9b524af6012062fe037a6"));
    // Zero rounds or a zero length give an empty result, which a caller has to tell from a key.
    EXPECT_TRUE(KeyDerivation::pbkdf2HmacSha1("password", "salt", 0, 20).isEmpty());
    EXPECT_TRUE(KeyDerivation::pbkdf2HmacSha1("password", "salt", 1, 0).isEmpty());
}

TEST(ProtectedDataTest, ZipEntryLimitIsExact)
{
    // Zeros compress very well, so the archive stays small and the limit is shown to apply to the
    // unpacked size.
    const QByteArray atLimit(PDF::kMaxEntrySize, '\0');
    const QByteArray archive = zipOf({ { "_", atLimit } });
    EXPECT_EQ(MemoryZipArchive::singleEntryContent(archive, "_", PDF::kMaxEntrySize)->size(), PDF::kMaxEntrySize);
    // The limit is inclusive: an entry of exactly that size is returned, and one byte less allowed
    // refuses it.
    EXPECT_FALSE(MemoryZipArchive::singleEntryContent(archive, "_", PDF::kMaxEntrySize - 1).has_value());
}

TEST(ProtectedDataTest, ZipEntryWithAlteredContentFailsItsCheck)
{
    // Random bytes do not shrink, so the entry's data is at least 256 bytes long and the byte
    // changed below, 100 into it, surely belongs to it.
    const QByteArray content = Platform::SecureRandom::bytes(256);
    QByteArray archive = zipOf({ { "_", content } });
    ASSERT_EQ(MemoryZipArchive::singleEntryContent(archive, "_", 1024), std::optional<QByteArray>(content));
    // One bit well inside the entry's data, which follows the 30-byte local
    // header and the one-byte name: either inflating or the CRC fails.
    archive[31 + 100] = static_cast<char>(archive.at(31 + 100) ^ 0x04);
    EXPECT_FALSE(MemoryZipArchive::singleEntryContent(archive, "_", 1024).has_value());
}

TEST(ProtectedDataTest, ZipWithBytesBeforeOrAfterIsRefused)
{
    const QByteArray archive = zipOf({ { "_", kDocument } });
    // The 1024 bytes allowed are more than the document needs, so the refusals below are not due
    // to the size limit.
    ASSERT_TRUE(MemoryZipArchive::singleEntryContent(archive, "_", 1024).has_value());
    // The archive has to fill the given bytes exactly: one extra byte in front, one behind or one
    // missing at the end is enough to refuse it.
    for (const QByteArray& changed : { QByteArray("x") + archive, archive + QByteArray("x"), archive.chopped(1) })
        EXPECT_FALSE(MemoryZipArchive::singleEntryContent(changed, "_", 1024).has_value());
}

} // namespace ProtectedDataTestFile
