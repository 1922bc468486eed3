/*
 * Compares two domain identifiers by their unique identifiers alone; a missing one equals nothing,
 * not even another missing one.
 */
#include "Model/KnowledgeBase/DomainIdentifierEquality.h"

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

bool DomainIdentifierEquality::isEqual(
    const std::shared_ptr<DomainIdentifier>& identifier, const std::shared_ptr<DomainIdentifier>& other)
{
    if (!identifier || !other)
        return false;
    return identifier->uniqueIdentifier() == other->uniqueIdentifier();
}
