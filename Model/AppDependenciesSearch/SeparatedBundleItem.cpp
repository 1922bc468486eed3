/*
 * Builds the fixed pair of a bundle item and its domain identifier; both pointers are moved in and
 * stored as given, null included, and the pair shares their ownership for its whole life.
 */
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"

#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"

std::shared_ptr<SeparatedBundleItem> SeparatedBundleItem::initWithBundle(
    std::shared_ptr<BundleDepFileItem> bundle, std::shared_ptr<DomainIdentifier> domain)
{
    return std::make_shared<SeparatedBundleItem>(std::move(bundle), std::move(domain));
}

SeparatedBundleItem::SeparatedBundleItem(
    std::shared_ptr<BundleDepFileItem> bundle, std::shared_ptr<DomainIdentifier> domain)
    : m_bundle(std::move(bundle))
    , m_domainIdentifier(std::move(domain))
{
}
