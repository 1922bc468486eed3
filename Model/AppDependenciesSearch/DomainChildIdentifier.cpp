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
//
// Stored texts come from files others can write, so restoring is bounded:
// children nest at most MaxNesting deep (the independent part of every
// level starts where the text starts, so the depth is the count of leading
// "ch:"), and each level restores its independent part once. That loses no
// split: the kind of the independent part is fixed by the text's start, and
// whether a prefix of the text restores as that kind only ever changes from
// "no" to "yes" as the prefix grows, so once the longest candidate fails, every
// shorter one fails too.
std::shared_ptr<DomainIdentifier> DomainChildIdentifier::restoreFromValue(const QString& value)
{
    if (nesting(value) >= MaxNesting) {
        return nullptr;
    }
    const DomainIdentifierBuilder& builder = DomainIdentifierBuilder::shared();
    const QString groupPrefix = DomainIdentifierBuilder::prefixRawValue(DomainGroupIdentifier::prefix());
    for (qsizetype at = value.lastIndexOf(ParentSeparator); at > 0; at = value.lastIndexOf(ParentSeparator, at - 1)) {
        if (!QStringView(value).sliced(at + ParentSeparator.size()).startsWith(groupPrefix)) {
            continue;
        }
        auto parent = std::dynamic_pointer_cast<DomainGroupIdentifier>(
            builder.restoreDomainIdentifierByUniqueIdentifier(value.mid(at + ParentSeparator.size())));
        if (!parent) {
            continue;
        }
        auto independent = builder.restoreDomainIdentifierByUniqueIdentifier(value.left(at));
        return independent ? initWithIndependentDomainIdentifier(independent, parent) : nullptr;
    }
    return nullptr;
}

int DomainChildIdentifier::nesting(QStringView value)
{
    const QString childPrefix = DomainIdentifierBuilder::prefixRawValue(prefix());
    int levels = 0;
    while (levels < MaxNesting && value.startsWith(childPrefix)) {
        value = value.sliced(childPrefix.size());
        ++levels;
    }
    return levels;
}

DomainChildIdentifier::DomainChildIdentifier(
    std::shared_ptr<DomainIdentifier> independent, std::shared_ptr<DomainGroupIdentifier> parent)
    : DefaultDomainIdentifier(prefix(), independent->uniqueIdentifier() + ParentSeparator + parent->uniqueIdentifier())
    , m_independent(std::move(independent))
    , m_parent(std::move(parent))
{
}
