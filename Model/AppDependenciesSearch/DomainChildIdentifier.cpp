#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"

std::shared_ptr<DomainChildIdentifier> DomainChildIdentifier::initWithIndependentDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& independent, const std::shared_ptr<DomainGroupIdentifier>& parent)
{
    if (!independent || !parent) {
        return nullptr;
    }
    return std::make_shared<DomainChildIdentifier>(independent, parent);
}

// Every child the program makes must come back from its text, also when a
// part holds the separator itself (a group identifier may be any text, and
// the independent part may be a child). So the split is tried from the last
// separator backwards until both halves are valid; the first valid split has
// the same unique identifier as the text, which is all that identity needs.
std::shared_ptr<DomainIdentifier> DomainChildIdentifier::restoreFromValue(const QString& value)
{
    const DomainIdentifierBuilder& builder = DomainIdentifierBuilder::shared();
    const QString groupPrefix = DomainIdentifierBuilder::prefixRawValue(DomainGroupIdentifier::prefix());
    for (qsizetype at = value.lastIndexOf(ParentSeparator); at > 0; at = value.lastIndexOf(ParentSeparator, at - 1)) {
        const QString parentText = value.mid(at + ParentSeparator.size());
        if (!parentText.startsWith(groupPrefix)) {
            continue;
        }
        auto parent = std::dynamic_pointer_cast<DomainGroupIdentifier>(
            builder.restoreDomainIdentifierByUniqueIdentifier(parentText));
        if (!parent) {
            continue;
        }
        if (auto independent = builder.restoreDomainIdentifierByUniqueIdentifier(value.left(at))) {
            return initWithIndependentDomainIdentifier(independent, parent);
        }
    }
    return nullptr;
}

DomainChildIdentifier::DomainChildIdentifier(
    std::shared_ptr<DomainIdentifier> independent, std::shared_ptr<DomainGroupIdentifier> parent)
    : DefaultDomainIdentifier(prefix(), independent->uniqueIdentifier() + ParentSeparator + parent->uniqueIdentifier())
    , m_independent(std::move(independent))
    , m_parent(std::move(parent))
{
}
