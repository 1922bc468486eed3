/*
 * Keeps a date as UTC text in an item's extended attribute and reads it back, giving a null date
 * for whatever does not parse.
 */
#include "Platform/Spotlight/LastUsedDate.h"

#include <QFile>

#include <sys/xattr.h>

namespace Platform {

namespace {

// Longer than any ISO date with milliseconds; a longer value is not ours.
constexpr size_t kMaximumLength = 64;

} // namespace

bool LastUsedDate::record(const QString& path, const QDateTime& date)
{
    if (path.isEmpty() || !date.isValid())
        return false;
    const QByteArray nativePath = QFile::encodeName(path);
    const QByteArray text = date.toUTC().toString(Qt::ISODateWithMs).toLatin1();
    // Flags of 0 create the attribute or replace an earlier date.
    return lsetxattr(nativePath.constData(), AttributeName, text.constData(), size_t(text.size()), 0) == 0;
}

QDateTime LastUsedDate::read(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QByteArray nativePath = QFile::encodeName(path);
    char buffer[kMaximumLength];
    // A value longer than the buffer makes the call fail with ERANGE, so it reads as no date.
    const ssize_t length = lgetxattr(nativePath.constData(), AttributeName, buffer, sizeof(buffer));
    if (length <= 0)
        return {};
    QDateTime date = QDateTime::fromString(QString::fromLatin1(buffer, length), Qt::ISODateWithMs);
    if (!date.isValid())
        return {};
    return date.toUTC();
}

} // namespace Platform
