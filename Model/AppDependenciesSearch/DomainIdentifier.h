#pragma once

#include <QString>

// The identity of an application, application group or knowledge-base
// domain; lists, the knowledge base and the removal log key their entries
// by its unique identifier.
class DomainIdentifier {
public:
    virtual ~DomainIdentifier() = default;
    // A kind prefix and a value, for example "bi:" and a lower-cased bundle
    // identifier.
    virtual QString uniqueIdentifier() const = 0;
};
