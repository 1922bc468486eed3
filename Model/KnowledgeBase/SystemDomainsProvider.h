#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <memory>

// What the bundle exclude list asks of the knowledge base: whether a domain
// is a system domain. The knowledge base implements it and registers itself
// with BundleExcludeList::setSystemDomainsProvider when it is created, so
// that the exclude list builds without it.
class SystemDomainsProvider {
public:
    virtual ~SystemDomainsProvider() = default;

    // Called from the related-file search's thread as well as the main thread.
    // False for none.
    virtual bool isSystemDomainIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const = 0;
};
