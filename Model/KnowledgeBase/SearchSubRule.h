#pragma once

#include "Model/KnowledgeBase/SearchRule.h"

#include <QString>

#include <cstdint>
#include <memory>

class FileItem;
class KBXMLRule;

// A rule started inside another rule's walk, below the item of a given name
// found at a given depth; it walks that item's path with its own filters,
// depth limit and nested rules.
class SearchSubRule : public SearchRule {
public:
    // None without a positive "fdeep" or without an "fname", and below
    // MaxNesting rules (`nesting` counts this one and those above it).
    static std::shared_ptr<SearchSubRule> initWithKBXMLRule(const KBXMLRule& reader, int nesting);

    // The depth matches exactly and the name matches ignoring case.
    bool canStartSubSearchForFileItem(const std::shared_ptr<FileItem>& item, int64_t deep) const;

    // The full path of the item that started the last walk.
    QString path() const override { return m_rulePath; }
    void setPath(const QString& path) { m_rulePath = path; }

    int64_t fDeep() const { return m_fDeep; }
    const QString& fName() const { return m_fName; }

private:
    int64_t m_fDeep = 1;
    QString m_fName;
    QString m_rulePath;
};
