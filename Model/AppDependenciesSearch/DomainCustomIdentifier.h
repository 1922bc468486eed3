#pragma once

#include "Model/AppDependenciesSearch/DefaultDomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include <QString>

#include <memory>

// The identity of an application bundle without a usable bundle identifier,
// or of a custom domain of the knowledge base. Lower-cased, like bundle
// identifiers.
class DomainCustomIdentifier : public DefaultDomainIdentifier, public DomainIdentifier {
public:
    // None only for a null text; an empty one is a valid (empty) identifier.
    static std::shared_ptr<DomainCustomIdentifier> initWithAppId(const QString& appId);

    static DomainIdentifierBuilder::Prefix prefix() { return DomainIdentifierBuilder::Prefix::CustomDomain; }
    static std::shared_ptr<DomainIdentifier> restoreFromValue(const QString& value);

    explicit DomainCustomIdentifier(const QString& appId);

    const QString& appId() const { return m_appId; }
    QString uniqueIdentifier() const override { return m_uniqueIdentifier; }

private:
    const QString m_appId;
};
