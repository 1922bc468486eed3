#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"

std::shared_ptr<DomainChildIdentifier> DomainChildIdentifier::initWithIndependentDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& independent, const std::shared_ptr<DomainGroupIdentifier>& parent)
{
    if (!independent || !parent) {
        return nullptr;
    }
    return std::make_shared<DomainChildIdentifier>(independent, parent);
}

DomainChildIdentifier::DomainChildIdentifier(
    std::shared_ptr<DomainIdentifier> independent, std::shared_ptr<DomainGroupIdentifier> parent)
    : m_independent(std::move(independent))
    , m_parent(std::move(parent))
{
}

QString DomainChildIdentifier::uniqueIdentifier() const
{
    return Prefix + m_independent->uniqueIdentifier() + ParentSeparator + m_parent->uniqueIdentifier();
}
