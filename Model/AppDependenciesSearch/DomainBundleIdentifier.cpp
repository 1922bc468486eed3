/*
 * Creates bundle identities and gives none for an empty text. One restored from a unique
 * identifier reports the lower-cased text as its bundleIdentifier(), since the key has lost the
 * bundle's own spelling.
 */
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"

std::shared_ptr<DomainBundleIdentifier> DomainBundleIdentifier::initWithBundleId(const QString& bundleId)
{
    if (bundleId.isEmpty()) {
        return nullptr;
    }
    return std::make_shared<DomainBundleIdentifier>(bundleId);
}

std::shared_ptr<DomainIdentifier> DomainBundleIdentifier::restoreFromValue(const QString& value)
{
    return initWithBundleId(value);
}

DomainBundleIdentifier::DomainBundleIdentifier(const QString& bundleId)
    : DefaultDomainIdentifier(prefix(), bundleId.toLower())
    , m_bundleIdentifier(bundleId)
{
}
