#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <memory>

// Names an application bundle that has no bundle identifier of its own. The
// knowledge base registers one with DomainIdentifierBuilder, which lies
// below it and so cannot ask it directly.
class BundleIdentityProvider {
public:
    virtual ~BundleIdentityProvider() = default;
    // The identifier of the bundle at the path, or none when nothing is
    // known about it. Called with the builder's lock held: it must not ask
    // the builder for a bundle's identifier itself.
    virtual std::shared_ptr<DomainIdentifier> idForBundleWithoutIdAtPath(const QString& path) const = 0;
};
