/*
 * Builds errors from errno values and gives any error a readable text, falling back to its domain
 * and code when it carries no description.
 */
#include "Platform/Foundation/Error.h"

#include <cstring>

namespace Platform {

Error Error::posix(int errnoValue, const QString& path)
{
    QVariantMap info;
    info.insert(LocalizedDescriptionKey, QString::fromLocal8Bit(std::strerror(errnoValue)));
    if (!path.isEmpty())
        info.insert(FilePathKey, path);
    return Error(PosixDomain, errnoValue, info);
}

QString Error::localizedDescription() const
{
    const QString text = m_userInfo.value(LocalizedDescriptionKey).toString();
    if (!text.isEmpty())
        return text;
    // For example, code 4 in CocoaDomain ends in "(NSCocoaErrorDomain error 4.)".
    return QStringLiteral("The operation couldn’t be completed. (%1 error %2.)").arg(m_domain).arg(m_code);
}

} // namespace Platform
