#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One level of a domain identifier in the separation's tree of domains. This
// holds the marks the knowledge base sets on a domain before a file search:
// strong application reference, common domain, the parent domains that
// contain it, and the report marks of the diagnostic report. The tree itself
// (children, files, applications, settling) grows around it.
class BundleTreeNode {
public:
    BundleTreeNode() = default;
    virtual ~BundleTreeNode() = default;

    void markAsTreeWithStrongAppReference() { m_isStrongAppReference = true; }
    bool isStrongAppReference() const { return m_isStrongAppReference; }

    void markAsCommonDomain() { m_isCommonDomain = true; }
    bool isCommonDomain() const { return m_isCommonDomain; }

    // Adds the mark to this node and files the identifier under its unique
    // identifier among the domains that contain this node; nothing for none.
    void addParentDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain, const QString& reportMark);

    // Appends a diagnostic mark; an empty text is ignored.
    void addReportMark(const QString& mark);

    // Absent until the first mark or parent domain.
    const std::optional<QStringList>& reportMarks() const { return m_reportMarks; }
    const std::optional<QHash<QString, std::shared_ptr<DomainIdentifier>>>& containsInDomains() const
    {
        return m_containsInDomains;
    }

private:
    bool m_isStrongAppReference = false;
    bool m_isCommonDomain = false;
    std::optional<QStringList> m_reportMarks;
    std::optional<QHash<QString, std::shared_ptr<DomainIdentifier>>> m_containsInDomains;
};
