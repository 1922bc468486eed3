#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QDomElement>

#include <memory>

// Reader of one member of a domain group ("d" inside "subdomains"); not made
// without a usable domain.
class KBXMLSubdomain {
public:
    static std::shared_ptr<KBXMLSubdomain> initWithElement(const QDomElement& element);
    explicit KBXMLSubdomain(std::shared_ptr<DomainIdentifier> domainId)
        : m_domainId(std::move(domainId))
    {
    }

    const std::shared_ptr<DomainIdentifier>& domainId() const { return m_domainId; }

private:
    std::shared_ptr<DomainIdentifier> m_domainId;
};
