#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace Platform {

// A failure as a value: a domain, a code and a dictionary of details, as
// the Mac's error objects carry them.
class Error {
public:
    static inline const QString LocalizedDescriptionKey = QStringLiteral("NSLocalizedDescription");
    static inline const QString FilePathKey = QStringLiteral("NSFilePath");
    static inline const QString UnderlyingErrorKey = QStringLiteral("NSUnderlyingError");
    static inline const QString PosixDomain = QStringLiteral("NSPOSIXErrorDomain");
    static inline const QString CocoaDomain = QStringLiteral("NSCocoaErrorDomain");

    Error() = default;
    Error(QString domain, qint64 code, QVariantMap userInfo = {})
        : m_domain(std::move(domain)), m_code(code), m_userInfo(std::move(userInfo))
    {
    }
    // An error of the POSIX domain for errno, with the path it concerns.
    static Error posix(int errnoValue, const QString& path = {});

    bool isNull() const { return m_domain.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    const QString& domain() const { return m_domain; }
    qint64 code() const { return m_code; }
    const QVariantMap& userInfo() const { return m_userInfo; }
    QString localizedDescription() const;

    bool operator==(const Error& other) const
    {
        return m_domain == other.m_domain && m_code == other.m_code && m_userInfo == other.m_userInfo;
    }

private:
    QString m_domain;
    qint64 m_code = 0;
    QVariantMap m_userInfo;
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::Error)
