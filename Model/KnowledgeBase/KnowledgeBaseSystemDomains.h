#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QStringList>

#include <functional>
#include <memory>

// The built-in system domains: they count as system whatever a document
// says. Domains form a tree by dot levels, so "com.apple" makes every domain
// below it a system domain unless the document states otherwise.
class KnowledgeBaseSystemDomains {
public:
    KnowledgeBaseSystemDomains() = delete;

    static QStringList CreateDomains();
    // Calls the block with a bundle identifier of each entry, in list order.
    static void EnumerateDomains(const std::function<void(const std::shared_ptr<DomainIdentifier>&)>& block);
};
