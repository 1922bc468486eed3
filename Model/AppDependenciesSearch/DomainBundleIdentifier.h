#pragma once

#include "Model/AppDependenciesSearch/DefaultDomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include <QString>

#include <memory>

// The identity of an application by its bundle identifier. The key is
// lower-cased because bundle identifiers are compared without case; the
// identifier itself is kept as the bundle spells it.
class DomainBundleIdentifier : public DefaultDomainIdentifier, public DomainIdentifier {
public:
    // None for a missing or empty identifier.
    static std::shared_ptr<DomainBundleIdentifier> initWithBundleId(const QString& bundleId);

    static DomainIdentifierBuilder::Prefix prefix() { return DomainIdentifierBuilder::Prefix::BundleDomain; }
    // The value becomes the bundle identifier; none when it is empty.
    static std::shared_ptr<DomainIdentifier> restoreFromValue(const QString& value);

    explicit DomainBundleIdentifier(const QString& bundleId);

    const QString& bundleIdentifier() const { return m_bundleIdentifier; }
    QString uniqueIdentifier() const override { return m_uniqueIdentifier; }

private:
    const QString m_bundleIdentifier;
};
