#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QList>
#include <QString>

#include <memory>

class KBXMLDomainGroup;

// A group of domains the document names together (an application suite).
class KnowledgeRecordDomainGroup {
public:
    using Subdomains = QList<std::shared_ptr<DomainIdentifier>>;

    static std::shared_ptr<KnowledgeRecordDomainGroup> initWithKBXMLDomainGroup(const KBXMLDomainGroup& reader);

    const QString& name() const { return m_name; }
    // As written in the document; null without one.
    const QString& path() const { return m_path; }
    const std::shared_ptr<DomainIdentifier>& domainIdentifier() const { return m_domainIdentifier; }
    // The member domains, in document order.
    const Subdomains& subdomains() const { return m_subdomains; }
    void setSubdomains(Subdomains subdomains) { m_subdomains = std::move(subdomains); }

private:
    QString m_name;
    QString m_path;
    std::shared_ptr<DomainIdentifier> m_domainIdentifier;
    Subdomains m_subdomains;
};
