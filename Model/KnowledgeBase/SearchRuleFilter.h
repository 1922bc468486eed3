#pragma once

#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class KBXMLRuleFilter;

// One condition of a search rule (depth, kind of item, name tests) together
// with the parts of the decision it overrides when an item meets it.
class SearchRuleFilter {
public:
    // Item kinds a filter tests.
    static constexpr uint64_t kAnyItem = 0;
    static constexpr uint64_t kFile = 1; // not a folder; a package is a folder, a link is not
    static constexpr uint64_t kFolder = 2; // a folder that is not a package
    static constexpr uint64_t kPackage = 3;

    static std::shared_ptr<SearchRuleFilter> initWithKBXMLRuleFilter(const KBXMLRuleFilter& reader);

    int64_t deep() const { return m_deep; }
    void setDeep(int64_t deep) { m_deep = deep; }
    uint64_t type() const { return m_type; }
    void setType(uint64_t type) { m_type = type; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& namePrefix() const { return m_namePrefix; }
    void setNamePrefix(const QString& prefix) { m_namePrefix = prefix; }
    const QString& nameSuffix() const { return m_nameSuffix; }
    void setNameSuffix(const QString& suffix) { m_nameSuffix = suffix; }

    const std::optional<bool>& separate() const { return m_separate; }
    const std::optional<bool>& goDeeper() const { return m_goDeeper; }
    const std::shared_ptr<DomainIdentifier>& domainIdentifier() const { return m_domainIdentifier; }
    int32_t group() const { return m_group; }
    const std::optional<bool>& isSystemItem() const { return m_isSystemItem; }

    // Whether an item with these properties at this depth meets the filter.
    bool appliesTo(const QString& itemName, bool isDir, bool isPackage, int64_t depth) const;

    // The filter's value when it has one, else the argument.
    bool overrideSeparate(bool value) const { return m_separate.value_or(value); }
    bool overrideGoDeeper(bool value) const { return m_goDeeper.value_or(value); }
    bool overrideIsSystemItem(bool value) const { return m_isSystemItem.value_or(value); }
    std::shared_ptr<DomainIdentifier> overrideDomainIdentifier(const std::shared_ptr<DomainIdentifier>& value) const
    {
        return m_domainIdentifier ? m_domainIdentifier : value;
    }
    int32_t overrideGroup(int32_t value) const { return m_group != -1 ? m_group : value; }

private:
    int64_t m_deep = -1;
    uint64_t m_type = kAnyItem;
    // Null when the element has no such test.
    QString m_name;
    QString m_namePrefix;
    QString m_nameSuffix;
    std::optional<bool> m_separate;
    std::optional<bool> m_goDeeper;
    std::shared_ptr<DomainIdentifier> m_domainIdentifier;
    int32_t m_group = -1;
    std::optional<bool> m_isSystemItem;
};
