#pragma once

#include "Model/AppDependenciesSearch/DefaultDomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include <QString>

#include <memory>

// The identity of a group of applications shown as one entry. The group's
// identifier keeps its case.
class DomainGroupIdentifier : public DefaultDomainIdentifier, public DomainIdentifier {
public:
    // None only for a null text; an empty one is a valid (empty) identifier.
    static std::shared_ptr<DomainGroupIdentifier> initWithGroupId(const QString& groupId);

    static DomainIdentifierBuilder::Prefix prefix() { return DomainIdentifierBuilder::Prefix::GroupDomain; }
    // The value as it stands, an empty one included.
    static std::shared_ptr<DomainIdentifier> restoreFromValue(const QString& value);

    explicit DomainGroupIdentifier(const QString& groupId);

    const QString& groupId() const { return m_groupId; }
    QString uniqueIdentifier() const override { return m_uniqueIdentifier; }

private:
    const QString m_groupId;
};
