#pragma once

#include <memory>

class DomainIdentifier;

// Domain identifiers of different kinds and objects are the same domain
// when their unique identifiers agree.
class DomainIdentifierEquality {
public:
    // False when either is none.
    static bool isEqual(
        const std::shared_ptr<DomainIdentifier>& identifier, const std::shared_ptr<DomainIdentifier>& other);
};
