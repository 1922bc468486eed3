/*
 * Composes the identifier text that derived classes read.
 */
#include "Model/AppDependenciesSearch/DefaultDomainIdentifier.h"

// An empty value leaves just the prefix text.
DefaultDomainIdentifier::DefaultDomainIdentifier(DomainIdentifierBuilder::Prefix prefix, const QString& value)
    : m_uniqueIdentifier(DomainIdentifierBuilder::prefixRawValue(prefix) + value)
{
}
