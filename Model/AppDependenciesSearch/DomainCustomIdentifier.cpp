#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"

std::shared_ptr<DomainCustomIdentifier> DomainCustomIdentifier::initWithAppId(const QString& appId)
{
    if (appId.isNull()) {
        return nullptr;
    }
    return std::make_shared<DomainCustomIdentifier>(appId);
}

std::shared_ptr<DomainIdentifier> DomainCustomIdentifier::restoreFromValue(const QString& value)
{
    // The text after the prefix is there even when it is empty.
    return std::make_shared<DomainCustomIdentifier>(value);
}

DomainCustomIdentifier::DomainCustomIdentifier(const QString& appId)
    : DefaultDomainIdentifier(prefix(), appId.toLower())
    , m_appId(appId.toLower())
{
}
