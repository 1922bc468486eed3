#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"

std::shared_ptr<DomainGroupIdentifier> DomainGroupIdentifier::initWithGroupId(const QString& groupId)
{
    if (groupId.isEmpty()) {
        return nullptr;
    }
    return std::make_shared<DomainGroupIdentifier>(groupId);
}

DomainGroupIdentifier::DomainGroupIdentifier(const QString& groupId)
    : m_groupId(groupId)
{
}
