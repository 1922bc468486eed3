/*
 * Creates group identities: initWithGroupId gives none for a null text, while restoreFromValue
 * takes any value. Nothing is lower-cased here, so "Tools" and "tools" are passed on as different
 * groups.
 */
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"

std::shared_ptr<DomainGroupIdentifier> DomainGroupIdentifier::initWithGroupId(const QString& groupId)
{
    if (groupId.isNull()) {
        return nullptr;
    }
    return std::make_shared<DomainGroupIdentifier>(groupId);
}

std::shared_ptr<DomainIdentifier> DomainGroupIdentifier::restoreFromValue(const QString& value)
{
    return std::make_shared<DomainGroupIdentifier>(value);
}

DomainGroupIdentifier::DomainGroupIdentifier(const QString& groupId)
    : DefaultDomainIdentifier(prefix(), groupId)
    , m_groupId(groupId)
{
}
