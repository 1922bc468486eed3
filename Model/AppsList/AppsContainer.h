#pragma once

#include <memory>

class DomainIdentifier;

// What every application item offers to models and views; here only its
// identity.
class AppsContainer {
public:
    virtual ~AppsContainer() = default;
    virtual std::shared_ptr<DomainIdentifier> domainIdentifier() const = 0;
};
