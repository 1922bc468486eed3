#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QDomElement>
#include <QString>

#include <memory>

// Reader of one custom-domain definition: the domain from "id" (required)
// and the rule text, kept as the JSON text it is.
class KBXMLCustomDomainDefinition {
public:
    static std::shared_ptr<KBXMLCustomDomainDefinition> initWithElement(const QDomElement& element);
    KBXMLCustomDomainDefinition(std::shared_ptr<DomainIdentifier> domainId, QString rawJSON)
        : m_domainId(std::move(domainId))
        , m_rawJSON(std::move(rawJSON))
    {
    }

    const std::shared_ptr<DomainIdentifier>& domainId() const { return m_domainId; }
    const QString& rawJSON() const { return m_rawJSON; }

private:
    std::shared_ptr<DomainIdentifier> m_domainId;
    QString m_rawJSON;
};
