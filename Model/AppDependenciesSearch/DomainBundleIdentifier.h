#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <memory>

// The identity of an application by its bundle identifier. The key is
// lower-cased because bundle identifiers are compared without case.
class DomainBundleIdentifier : public DomainIdentifier {
public:
    static inline const QString Prefix = QStringLiteral("bi:");

    // None for a missing or empty identifier.
    static std::shared_ptr<DomainBundleIdentifier> initWithBundleId(const QString& bundleId);

    explicit DomainBundleIdentifier(const QString& bundleId);

    const QString& bundleIdentifier() const { return m_bundleIdentifier; }
    QString uniqueIdentifier() const override { return m_uniqueIdentifier; }

private:
    QString m_bundleIdentifier;
    QString m_uniqueIdentifier;
};
