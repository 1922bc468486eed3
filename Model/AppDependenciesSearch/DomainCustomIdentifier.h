#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <memory>

// The identity the knowledge base gives to an application that has no
// bundle identifier of its own (a custom domain).
class DomainCustomIdentifier : public DomainIdentifier {
public:
    static inline const QString Prefix = QStringLiteral("c:");

    // None for a missing or empty application identifier.
    static std::shared_ptr<DomainCustomIdentifier> initWithAppId(const QString& appId);

    explicit DomainCustomIdentifier(const QString& appId);

    const QString& appId() const { return m_appId; }
    QString uniqueIdentifier() const override { return Prefix + m_appId; }

private:
    QString m_appId;
};
