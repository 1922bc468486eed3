#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

void BundleTreeNode::addParentDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain, const QString& reportMark)
{
    if (!domain)
        return;
    addReportMark(reportMark);
    if (!m_containsInDomains)
        m_containsInDomains.emplace();
    m_containsInDomains->insert(domain->uniqueIdentifier(), domain);
}

void BundleTreeNode::addReportMark(const QString& mark)
{
    if (mark.isEmpty())
        return;
    if (!m_reportMarks)
        m_reportMarks.emplace();
    m_reportMarks->append(mark);
}
