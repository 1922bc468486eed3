#pragma once

#include "Model/AppDependenciesSearch/DefaultDomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

#include <QString>

#include <memory>

// An application shown inside a group: its own identity, with the group as
// parent. "ch:" + the application's unique identifier + "<<<" + the group's.
class DomainChildIdentifier : public DefaultDomainIdentifier, public DomainIdentifier {
public:
    static inline const QString ParentSeparator = QStringLiteral("<<<");

    // None when either part is missing.
    static std::shared_ptr<DomainChildIdentifier> initWithIndependentDomainIdentifier(
        const std::shared_ptr<DomainIdentifier>& independent, const std::shared_ptr<DomainGroupIdentifier>& parent);

    static DomainIdentifierBuilder::Prefix prefix() { return DomainIdentifierBuilder::Prefix::ChildDomain; }
    // "<independent><<<g:<group>"; none unless the value splits into exactly
    // two pieces that restore, the second to a group.
    static std::shared_ptr<DomainIdentifier> restoreFromValue(const QString& value);

    // Both parts must be present.
    DomainChildIdentifier(std::shared_ptr<DomainIdentifier> independent, std::shared_ptr<DomainGroupIdentifier> parent);

    const std::shared_ptr<DomainIdentifier>& independentDomainIdentifier() const { return m_independent; }
    const std::shared_ptr<DomainGroupIdentifier>& parentDomainIdentifier() const { return m_parent; }
    QString uniqueIdentifier() const override { return m_uniqueIdentifier; }

private:
    const std::shared_ptr<DomainIdentifier> m_independent;
    const std::shared_ptr<DomainGroupIdentifier> m_parent;
};
