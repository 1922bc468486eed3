#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include <QString>

// The common part of every kind: the unique identifier, fixed at
// construction as the prefix text immediately followed by the value.
class DefaultDomainIdentifier {
public:
    DefaultDomainIdentifier(DomainIdentifierBuilder::Prefix prefix, const QString& value);
    virtual ~DefaultDomainIdentifier() = default;

protected:
    const QString m_uniqueIdentifier;
};
