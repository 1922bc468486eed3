/*
 * Stores and checks an account's password as a salted hash in a property list. Both set() and
 * verify() go through derive(), so the two compute the hash alike, and both refuse a bad user name
 * before recordPath() builds a path from it. The salt and the iteration count are kept in the
 * record and read back from there, so records made with another kIterations still verify.
 */
#include "Platform/Security/AdministratorPassword.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/SecureRandom.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cerrno>
#include <sys/stat.h>

namespace Platform {

namespace {

const QString kShadowKey = QStringLiteral("ShadowHashData");
const QString kSchemeKey = QStringLiteral("SALTED-SHA512-PBKDF2");
constexpr int kHashLength = 128;
constexpr int kSaltLength = 32;

// Gives no hash when the count is outside 1 to 10000000 or when OpenSSL reports a failure. The
// range is tested first, so a count of 0 or 10000001 never reaches PKCS5_PBKDF2_HMAC.
std::optional<QByteArray> derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray hash(kHashLength, '\0');
    if (iterations <= 0 || iterations > 10000000
        || PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
               reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations, EVP_sha512(),
               kHashLength, reinterpret_cast<unsigned char*>(hash.data()))
            != 1)
        return std::nullopt;
    return hash;
}

} // namespace

bool AdministratorPassword::isValidUserName(const QString& userName)
{
    // A "/" would let the name reach another folder once recordPath() joins it to the path, and a
    // zero character would end the path early in C file calls.
    return !userName.isEmpty() && userName != QLatin1String(".") && userName != QLatin1String("..")
        && !userName.contains(QLatin1Char('/')) && !userName.contains(QChar(0));
}

// Joins the name in as it stands, so callers check it with isValidUserName() first.
QString AdministratorPassword::recordPath(const QString& userName)
{
    return QStringLiteral("/private/var/db/dslocal/nodes/Default/users/") + userName + QStringLiteral(".plist");
}

bool AdministratorPassword::set(const QString& userName, const QString& password, Error* error)
{
    if (!isValidUserName(userName)) {
        if (error)
            *error = Error::posix(EINVAL, userName);
        return false;
    }
    const QByteArray salt = SecureRandom::bytes(kSaltLength);
    const std::optional<QByteArray> hash = derive(password, salt, kIterations);
    if (!hash) {
        if (error)
            *error = Error::posix(EINVAL, userName);
        return false;
    }
    const QVariantMap scheme { { QStringLiteral("entropy"), *hash }, { QStringLiteral("salt"), salt },
        { QStringLiteral("iterations"), kIterations } };
    // The record is built from scratch, not merged with what the file held before.
    const QVariantMap record { { QStringLiteral("name"), QVariantList { userName } },
        { kShadowKey, QVariantMap { { kSchemeKey, scheme } } } };
    const QString path = recordPath(userName);
    // The folder must exist before the write.
    if (!FileManager::defaultManager().createDirectoryAtPath(QFileInfo(path).path(), true, error, 0700))
        return false;
    if (!PropertyList::writeFile(path, record, PropertyList::Format::Binary, error))
        return false;
    chmod(QFile::encodeName(path).constData(), 0600);
    return true;
}

bool AdministratorPassword::verify(const QString& userName, const QString& password)
{
    if (!isValidUserName(userName))
        return false;
    const std::optional<QVariant> record = PropertyList::readFile(recordPath(userName));
    if (!record || record->typeId() != QMetaType::QVariantMap)
        return false;
    // A missing or mistyped level becomes an empty map here, so it ends as an invalid QVariant
    // that fails the type checks below.
    const QVariantMap scheme = record->toMap().value(kShadowKey).toMap().value(kSchemeKey).toMap();
    const QVariant entropy = scheme.value(QStringLiteral("entropy"));
    const QVariant salt = scheme.value(QStringLiteral("salt"));
    const QVariant iterations = scheme.value(QStringLiteral("iterations"));
    // The length must match because the comparison reads kHashLength bytes from both sides. The
    // upper bound limits the work a record can ask for and keeps the cast to int from cutting the
    // value.
    if (entropy.typeId() != QMetaType::QByteArray || salt.typeId() != QMetaType::QByteArray
        || iterations.typeId() != QMetaType::LongLong || entropy.toByteArray().size() != kHashLength
        || iterations.toLongLong() <= 0 || iterations.toLongLong() > 10000000)
        return false;
    const std::optional<QByteArray> hash = derive(password, salt.toByteArray(), int(iterations.toLongLong()));
    return hash && CRYPTO_memcmp(hash->constData(), entropy.toByteArray().constData(), kHashLength) == 0;
}

} // namespace Platform
