#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainChildIdentifier.h"
#include "Model/AppDependenciesSearch/DomainCustomIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"

DomainIdentifierBuilder& DomainIdentifierBuilder::shared()
{
    static DomainIdentifierBuilder builder;
    return builder;
}

std::shared_ptr<DomainIdentifier> DomainIdentifierBuilder::restoreDomainIdentifierByUniqueIdentifier(
    const QString& uniqueIdentifier) const
{
    if (uniqueIdentifier.startsWith(DomainBundleIdentifier::Prefix)) {
        return DomainBundleIdentifier::initWithBundleId(uniqueIdentifier.mid(DomainBundleIdentifier::Prefix.size()));
    }
    if (uniqueIdentifier.startsWith(DomainCustomIdentifier::Prefix)) {
        return DomainCustomIdentifier::initWithAppId(uniqueIdentifier.mid(DomainCustomIdentifier::Prefix.size()));
    }
    if (uniqueIdentifier.startsWith(DomainGroupIdentifier::Prefix)) {
        return DomainGroupIdentifier::initWithGroupId(uniqueIdentifier.mid(DomainGroupIdentifier::Prefix.size()));
    }
    if (uniqueIdentifier.startsWith(DomainChildIdentifier::Prefix)) {
        return restoreChild(uniqueIdentifier.mid(DomainChildIdentifier::Prefix.size()));
    }
    return nullptr;
}

// "<independent><<<g:<group>". The independent part may itself be a child
// (and so hold the separator), so the split is tried from the last
// separator backwards until both halves are valid.
std::shared_ptr<DomainIdentifier> DomainIdentifierBuilder::restoreChild(const QString& body) const
{
    const QString& separator = DomainChildIdentifier::ParentSeparator;
    for (qsizetype at = body.lastIndexOf(separator); at > 0; at = body.lastIndexOf(separator, at - 1)) {
        const QString parentText = body.mid(at + separator.size());
        if (!parentText.startsWith(DomainGroupIdentifier::Prefix)) {
            continue;
        }
        auto parent
            = std::dynamic_pointer_cast<DomainGroupIdentifier>(restoreDomainIdentifierByUniqueIdentifier(parentText));
        auto independent = restoreDomainIdentifierByUniqueIdentifier(body.left(at));
        if (parent && independent) {
            return DomainChildIdentifier::initWithIndependentDomainIdentifier(independent, parent);
        }
    }
    return nullptr;
}
