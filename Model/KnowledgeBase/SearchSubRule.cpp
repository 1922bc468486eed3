/*
 * Builds a nested rule from its element and tells which item of the outer walk may start it.
 */
#include "Model/KnowledgeBase/SearchSubRule.h"

#include "Core/FileItem.h"
#include "Model/KnowledgeBase/KBXMLRule.h"

std::shared_ptr<SearchSubRule> SearchSubRule::initWithKBXMLRule(const KBXMLRule& reader, int nesting)
{
    const int fdeep = reader.fdeep();
    const QString fname = reader.fname();
    // Nesting 16 still gives a rule, 17 gives null. An empty but non-null name passes here.
    if (fdeep <= 0 || fname.isNull() || nesting > MaxNesting)
        return nullptr;
    auto subRule = std::make_shared<SearchSubRule>();
    subRule->buildFromKBXMLRule(reader, nesting);
    subRule->m_fDeep = fdeep;
    subRule->m_fName = fname;
    return subRule;
}

bool SearchSubRule::canStartSubSearchForFileItem(const std::shared_ptr<FileItem>& item, int64_t deep) const
{
    return item && deep == m_fDeep && item->getNameWithExt().compare(m_fName, Qt::CaseInsensitive) == 0;
}
