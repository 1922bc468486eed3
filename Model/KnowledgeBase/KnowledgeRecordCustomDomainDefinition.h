#pragma once

#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QJsonArray>
#include <QString>

#include <memory>

// One custom-domain definition of the knowledge base: a rule and the
// identity an application gets when its Info dictionary satisfies it.
// Immutable, so it may be read from any thread.
class KnowledgeRecordCustomDomainDefinition {
public:
    // None unless the identifier is a custom one and the text is a JSON array.
    static std::shared_ptr<KnowledgeRecordCustomDomainDefinition> initWithDomainIdentifier(
        const std::shared_ptr<DomainIdentifier>& domainIdentifier, const QString& rawJSON);

    KnowledgeRecordCustomDomainDefinition(std::shared_ptr<DomainCustomIdentifier> domainIdentifier, QJsonArray test)
        : m_test(std::move(test))
        , m_domainIdentifier(std::move(domainIdentifier))
    {
    }

    const QJsonArray& test() const { return m_test; }
    const std::shared_ptr<DomainCustomIdentifier>& domainIdentifier() const { return m_domainIdentifier; }

private:
    QJsonArray m_test;
    std::shared_ptr<DomainCustomIdentifier> m_domainIdentifier;
};
