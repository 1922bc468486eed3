/*
 * Turns one parsed filter element into a filter and tests items against it. An item must pass each
 * test that is set; an unset one (depth below zero, any kind, null name) turns nothing away.
 */
#include "Model/KnowledgeBase/SearchRuleFilter.h"

#include "Model/KnowledgeBase/KBXMLRuleFilter.h"

std::shared_ptr<SearchRuleFilter> SearchRuleFilter::initWithKBXMLRuleFilter(const KBXMLRuleFilter& reader)
{
    auto filter = std::make_shared<SearchRuleFilter>();
    filter->m_deep = reader.deep();
    const uint64_t type = reader.fileType();
    // Type 7, say, is stored as kAnyItem and leaves the kind untested.
    filter->m_type = type <= kPackage ? type : kAnyItem;
    filter->m_name = reader.name();
    filter->m_namePrefix = reader.namePrefix();
    filter->m_nameSuffix = reader.nameSuffix();
    filter->m_separate = reader.separate();
    filter->m_goDeeper = reader.goDeeper();
    filter->m_domainIdentifier = reader.domainIdentifier();
    filter->m_group = reader.group();
    filter->m_isSystemItem = reader.isSystem();
    return filter;
}

bool SearchRuleFilter::appliesTo(const QString& itemName, bool isDir, bool isPackage, int64_t depth) const
{
    if (m_deep >= 0 && m_deep != depth)
        return false;
    switch (m_type) {
    case kFile:
        if (isDir)
            return false;
        break;
    case kFolder:
        if (!isDir || isPackage)
            return false;
        break;
    case kPackage:
        if (!isDir || !isPackage)
            return false;
        break;
    default:
        break;
    }
    if (itemName.isEmpty())
        return false;
    // Null means no test. An empty but non-null name is still compared and matches nothing, since
    // items without a name were turned away above.
    if (!m_name.isNull() && itemName != m_name)
        return false;
    if (!m_namePrefix.isNull() && !itemName.startsWith(m_namePrefix, Qt::CaseSensitive))
        return false;
    if (!m_nameSuffix.isNull() && !itemName.endsWith(m_nameSuffix, Qt::CaseSensitive))
        return false;
    return true;
}
