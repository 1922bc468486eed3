#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"

std::shared_ptr<DomainCustomIdentifier> DomainCustomIdentifier::initWithAppId(const QString& appId)
{
    if (appId.isEmpty()) {
        return nullptr;
    }
    return std::make_shared<DomainCustomIdentifier>(appId);
}

DomainCustomIdentifier::DomainCustomIdentifier(const QString& appId)
    : m_appId(appId)
{
}
