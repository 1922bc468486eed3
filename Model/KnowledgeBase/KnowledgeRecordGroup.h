#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <memory>
#include <optional>

// One domain the knowledge base knows, with what its document says of it.
class KnowledgeRecordGroup {
public:
    // Values of the two three-way marks.
    static constexpr unsigned kNotStated = 0;
    static constexpr unsigned kYes = 1;
    static constexpr unsigned kNo = 2;

    // Every mark not stated, no parent.
    static std::shared_ptr<KnowledgeRecordGroup> GroupWithDomainIdentifier(
        std::shared_ptr<DomainIdentifier> domainIdentifier);
    static std::shared_ptr<KnowledgeRecordGroup> initWithDomainIdentifier(
        std::shared_ptr<DomainIdentifier> domainIdentifier, std::optional<bool> isSystem,
        std::optional<bool> isSeparateApp, std::optional<bool> isCommonDomain,
        std::shared_ptr<DomainIdentifier> parentDomainIdentifier);

    unsigned systemType() const { return m_systemType; }
    unsigned isSeparateApp() const { return m_isSeparateApp; }
    bool isCommonDomain() const { return m_isCommonDomain; }
    const std::shared_ptr<DomainIdentifier>& domainIdentifier() const { return m_domainIdentifier; }
    void setDomainIdentifier(std::shared_ptr<DomainIdentifier> domain) { m_domainIdentifier = std::move(domain); }
    const std::shared_ptr<DomainIdentifier>& parentDomainIdentifier() const { return m_parentDomainIdentifier; }
    void setParentDomainIdentifier(std::shared_ptr<DomainIdentifier> domain)
    {
        m_parentDomainIdentifier = std::move(domain);
    }

    // Yes for a system domain, no for one stated not to be; otherwise what
    // holds for the parent domain.
    bool isSystemBundleIfParentBundleSystem(bool parentIsSystem) const;
    bool isSystemBundleIfParentUnknown() const { return isSystemBundleIfParentBundleSystem(false); }
    void markAsSystem() { m_systemType = kYes; }

private:
    static unsigned threeWay(const std::optional<bool>& flag);

    unsigned m_systemType = kNotStated;
    unsigned m_isSeparateApp = kNotStated;
    bool m_isCommonDomain = false;
    std::shared_ptr<DomainIdentifier> m_domainIdentifier;
    std::shared_ptr<DomainIdentifier> m_parentDomainIdentifier;
};
