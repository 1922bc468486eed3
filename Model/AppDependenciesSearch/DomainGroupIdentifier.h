#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <memory>

// The identity of a group of applications shown as one entry.
class DomainGroupIdentifier : public DomainIdentifier {
public:
    static inline const QString Prefix = QStringLiteral("g:");

    // None without a group identifier.
    static std::shared_ptr<DomainGroupIdentifier> initWithGroupId(const QString& groupId);

    explicit DomainGroupIdentifier(const QString& groupId);

    const QString& groupId() const { return m_groupId; }
    QString uniqueIdentifier() const override { return Prefix + m_groupId; }

private:
    QString m_groupId;
};
