#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/KnowledgeBase/KBXMLSubdomain.h"

#include <QDomElement>
#include <QString>

#include <functional>
#include <memory>

// Reader of a group of domains shown as one application group ("g" inside
// "domainGroups"). Not made without a domain from "vId" or without "name".
class KBXMLDomainGroup {
public:
    static std::shared_ptr<KBXMLDomainGroup> initWithElement(const QDomElement& element);
    KBXMLDomainGroup(
        const QDomElement& element, std::shared_ptr<DomainIdentifier> domainId, QString name, QString path);

    const std::shared_ptr<DomainIdentifier>& domainId() const { return m_domainId; }
    // May be empty.
    const QString& name() const { return m_name; }
    // Null when absent.
    const QString& path() const { return m_path; }

    // The members: children of the first "subdomains" child, in order.
    void iterateOverSubdomains(const std::function<void(const std::shared_ptr<KBXMLSubdomain>&)>& action) const;

private:
    QDomElement m_element;
    std::shared_ptr<DomainIdentifier> m_domainId;
    QString m_name;
    QString m_path;
};
