#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <memory>

// Turns stored unique identifiers back into identifiers of the right kind.
class DomainIdentifierBuilder {
public:
    static DomainIdentifierBuilder& shared();

    // The identifier whose unique identifier is the text ("bi:", "c:", "g:"
    // or "ch:" form); none for a text of no known form or with an empty value.
    std::shared_ptr<DomainIdentifier> restoreDomainIdentifierByUniqueIdentifier(const QString& uniqueIdentifier) const;

private:
    DomainIdentifierBuilder() = default;
    std::shared_ptr<DomainIdentifier> restoreChild(const QString& body) const;
};
