#pragma once

#include "Model/KnowledgeBase/SearchRuleFilter.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class FileItem;

// The decision a search rule takes for the item under examination. A rule
// owns one and reuses it for every item it meets.
class SearchRuleResult {
public:
    using Filters = QList<std::shared_ptr<SearchRuleFilter>>;

    static std::shared_ptr<SearchRuleResult> initWithFilters(Filters filters);
    explicit SearchRuleResult(Filters filters);

    // Back to the defaults: separate, go deeper, no domain, no group, not
    // a system file.
    void clearResult();
    // Clears, then records the item and its depth and applies the filters.
    void updateForFileItem(const std::shared_ptr<FileItem>& item, int64_t deep);
    void setFileItem(const std::shared_ptr<FileItem>& item);
    void applyFilters();
    void applyFilter(const SearchRuleFilter& filter);

    const Filters& filters() const { return m_filters; }
    const QString& name() const { return m_name; }
    bool isDir() const { return m_isDir; }
    bool isPackage() const { return m_isPackage; }
    int64_t deep() const { return m_deep; }

    bool separate() const { return m_separate; }
    bool goDeeper() const { return m_goDeeper; }
    const std::shared_ptr<DomainIdentifier>& domainIdentifier() const { return m_domainIdentifier; }
    int32_t group() const { return m_group; }
    bool isSystemItem() const { return m_isSystemItem; }

private:
    Filters m_filters;
    QString m_name;
    bool m_isDir = false;
    bool m_isPackage = false;
    int64_t m_deep = 0;
    bool m_separate = true;
    bool m_goDeeper = true;
    std::shared_ptr<DomainIdentifier> m_domainIdentifier;
    int32_t m_group = -1;
    bool m_isSystemItem = false;
};
