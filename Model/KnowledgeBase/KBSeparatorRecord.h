#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <memory>

// One word of one name-separator table: the domain it belongs to, or none
// for a word excluded from name matching.
class KBSeparatorRecord {
public:
    static std::shared_ptr<KBSeparatorRecord> initWithDomainIdentifier(
        const std::shared_ptr<DomainIdentifier>& domainIdentifier, const QString& separatorData);
    KBSeparatorRecord(std::shared_ptr<DomainIdentifier> domainIdentifier, QString separatorData)
        : m_domainIdentifier(std::move(domainIdentifier))
        , m_separatorData(std::move(separatorData))
    {
    }

    const std::shared_ptr<DomainIdentifier>& domainIdentifier() const { return m_domainIdentifier; }
    const QString& separatorData() const { return m_separatorData; }

private:
    const std::shared_ptr<DomainIdentifier> m_domainIdentifier;
    const QString m_separatorData;
};
