#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"

std::shared_ptr<DomainChildIdentifier> DomainChildIdentifier::initWithIndependentDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& independent, const std::shared_ptr<DomainGroupIdentifier>& parent)
{
    if (!independent || !parent) {
        return nullptr;
    }
    return std::make_shared<DomainChildIdentifier>(independent, parent);
}

// The value is the independent identifier and the group, split at the one
// separator. Any other number of pieces (a group or a child holding the
// separator itself) restores to none, so restoring never recurses more than
// one level and takes time linear in the text.
std::shared_ptr<DomainIdentifier> DomainChildIdentifier::restoreFromValue(const QString& value)
{
    const QStringList pieces = value.split(ParentSeparator);
    if (pieces.size() != 2) {
        return nullptr;
    }
    const DomainIdentifierBuilder& builder = DomainIdentifierBuilder::shared();
    auto independent = builder.restoreDomainIdentifierByUniqueIdentifier(pieces.at(0));
    if (!independent) {
        return nullptr;
    }
    auto parent = std::dynamic_pointer_cast<DomainGroupIdentifier>(
        builder.restoreDomainIdentifierByUniqueIdentifier(pieces.at(1)));
    return parent ? initWithIndependentDomainIdentifier(independent, parent) : nullptr;
}

DomainChildIdentifier::DomainChildIdentifier(
    std::shared_ptr<DomainIdentifier> independent, std::shared_ptr<DomainGroupIdentifier> parent)
    : DefaultDomainIdentifier(prefix(), independent->uniqueIdentifier() + ParentSeparator + parent->uniqueIdentifier())
    , m_independent(std::move(independent))
    , m_parent(std::move(parent))
{
}
