#pragma once

#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <memory>

// A member of an application group: its own identity and the group's.
class DomainChildIdentifier : public DomainIdentifier {
public:
    static inline const QString Prefix = QStringLiteral("ch:");
    static inline const QString ParentSeparator = QStringLiteral("<<<");

    // None when either part is missing.
    static std::shared_ptr<DomainChildIdentifier> initWithIndependentDomainIdentifier(
        const std::shared_ptr<DomainIdentifier>& independent, const std::shared_ptr<DomainGroupIdentifier>& parent);

    DomainChildIdentifier(std::shared_ptr<DomainIdentifier> independent, std::shared_ptr<DomainGroupIdentifier> parent);

    const std::shared_ptr<DomainIdentifier>& independentDomainIdentifier() const { return m_independent; }
    const std::shared_ptr<DomainGroupIdentifier>& parentDomainIdentifier() const { return m_parent; }
    QString uniqueIdentifier() const override;

private:
    std::shared_ptr<DomainIdentifier> m_independent;
    std::shared_ptr<DomainGroupIdentifier> m_parent;
};
