/*
 * Works out the decision for one item: it starts from the defaults and lets each matching filter
 * override parts of them, in list order. A later match wins over an earlier one, but only for the
 * parts it sets.
 */
#include "Model/KnowledgeBase/SearchRuleResult.h"

#include "Core/FileItem.h"

std::shared_ptr<SearchRuleResult> SearchRuleResult::initWithFilters(Filters filters)
{
    return std::make_shared<SearchRuleResult>(std::move(filters));
}

SearchRuleResult::SearchRuleResult(Filters filters)
    : m_filters(std::move(filters))
{
    clearResult();
}

void SearchRuleResult::clearResult()
{
    m_separate = true;
    m_goDeeper = true;
    m_domainIdentifier.reset();
    m_group = -1;
    m_isSystemItem = false;
}

void SearchRuleResult::updateForFileItem(const std::shared_ptr<FileItem>& item, int64_t deep)
{
    clearResult();
    // Without an item the defaults stand and no filter runs; kind and depth keep their former
    // values.
    if (!item) {
        m_name.clear();
        return;
    }
    setFileItem(item);
    m_deep = deep;
    applyFilters();
}

void SearchRuleResult::setFileItem(const std::shared_ptr<FileItem>& item)
{
    m_name = item->getNameWithExt();
    m_isDir = item->isDir();
    m_isPackage = item->isPackage();
}

void SearchRuleResult::applyFilters()
{
    for (const std::shared_ptr<SearchRuleFilter>& filter : m_filters) {
        if (filter)
            applyFilter(*filter);
    }
}

void SearchRuleResult::applyFilter(const SearchRuleFilter& filter)
{
    if (!filter.appliesTo(m_name, m_isDir, m_isPackage, m_deep))
        return;
    m_separate = filter.overrideSeparate(m_separate);
    m_goDeeper = filter.overrideGoDeeper(m_goDeeper);
    m_domainIdentifier = filter.overrideDomainIdentifier(m_domainIdentifier);
    // If two matching filters set groups 2 and 5 in turn, the result is 5; a third with -1 leaves
    // it at 5.
    m_group = filter.overrideGroup(m_group);
    m_isSystemItem = filter.overrideIsSystemItem(m_isSystemItem);
}
