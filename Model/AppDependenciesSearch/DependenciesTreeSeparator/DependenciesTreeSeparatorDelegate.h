#pragma once

#include <memory>
#include <unordered_set>

class BundleDepFileItem;
class DepFileItem;
class DomainIdentifier;

// Receives the results of one separation run. Called on the separator's
// working queue; the receiver hands its work to the main queue itself.
class DependenciesTreeSeparatorDelegate {
public:
    using DepFileItems = std::unordered_set<std::shared_ptr<DepFileItem>>;

    virtual ~DependenciesTreeSeparatorDelegate() = default;

    // An application bundle the user may see, with the identifier of its
    // domain.
    virtual void foundAppInfo(const std::shared_ptr<BundleDepFileItem>& bundle,
        const std::shared_ptr<DomainIdentifier>& andAddedToTreeWithDomainIdentifier)
        = 0;
    // The files of one domain, and whether that domain is a skipped leftover.
    virtual void foundDependendencies(const DepFileItems& set,
        const std::shared_ptr<DomainIdentifier>& forDomainIdentifier, bool isSkipLeftover)
        = 0;
    virtual void onDependenciesTreeSeparatorComplete() = 0;
};
