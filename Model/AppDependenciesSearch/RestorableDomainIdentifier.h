#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include <QString>

#include <concepts>
#include <memory>

// What every kind of identifier offers the builder at class level: its
// prefix, and its rebuilding from the value after that prefix (none when the
// value is unusable for the kind).
template <class Kind>
concept RestorableDomainIdentifier = requires(const QString& value)
{
    {
        Kind::prefix()
        } -> std::same_as<DomainIdentifierBuilder::Prefix>;
    {
        Kind::restoreFromValue(value)
        } -> std::convertible_to<std::shared_ptr<DomainIdentifier>>;
};
