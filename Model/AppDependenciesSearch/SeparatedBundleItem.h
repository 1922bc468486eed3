#pragma once

#include <memory>

class BundleDepFileItem;
class DomainIdentifier;

// An application bundle of the domain tree paired with the identifier of
// its domain, as the application groups take them. Fixed at creation.
class SeparatedBundleItem {
public:
    static std::shared_ptr<SeparatedBundleItem> initWithBundle(
        std::shared_ptr<BundleDepFileItem> bundle, std::shared_ptr<DomainIdentifier> domain);

    SeparatedBundleItem(std::shared_ptr<BundleDepFileItem> bundle, std::shared_ptr<DomainIdentifier> domain);

    const std::shared_ptr<BundleDepFileItem>& bundle() const { return m_bundle; }
    const std::shared_ptr<DomainIdentifier>& domainIdentifier() const { return m_domainIdentifier; }

private:
    const std::shared_ptr<BundleDepFileItem> m_bundle;
    const std::shared_ptr<DomainIdentifier> m_domainIdentifier;
};
