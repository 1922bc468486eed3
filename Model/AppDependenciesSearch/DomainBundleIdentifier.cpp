#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"

std::shared_ptr<DomainBundleIdentifier> DomainBundleIdentifier::initWithBundleId(const QString& bundleId)
{
    if (bundleId.isEmpty()) {
        return nullptr;
    }
    return std::make_shared<DomainBundleIdentifier>(bundleId);
}

DomainBundleIdentifier::DomainBundleIdentifier(const QString& bundleId)
    : m_bundleIdentifier(bundleId)
    , m_uniqueIdentifier(Prefix + bundleId.toLower())
{
}
