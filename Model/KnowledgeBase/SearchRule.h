#pragma once

#include "Core/FileTreeReading.h"
#include "Model/KnowledgeBase/SearchRuleFilter.h"
#include "Model/KnowledgeBase/SearchRuleResult.h"

#include <QList>
#include <QString>

#include <QHash>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Platform {
class ReadAheadThreads;
}

class DepFileItem;
class DependenciesTreeSeparator;
class FileItem;
class KBXMLRule;
class SearchSubRule;

// Where the related-file search looks for files of applications, and what it
// does with each item it meets there: builds the file tree of its folder,
// walks it, and lets its filters decide whether an item is handed to the
// separator (with which group, for which domain, or as a system file) and
// whether the walk goes into a folder. Nested rules start a second walk
// below a folder of a given name at a given depth. The tree holds only what
// the filters can use: no plain files at a level where none could be handed
// over, and no entries of folders the walk does not go into.
class SearchRule : public FileTreeReading {
public:
    using SubRules = QList<std::shared_ptr<SearchSubRule>>;
    // Rules within rules, the top-level one counted; deeper ones are left
    // out (the knowledge base may come from a file others can rewrite).
    static constexpr int MaxNesting = 16;
    using Filters = QList<std::shared_ptr<SearchRuleFilter>>;

    // Never fails for a top-level rule.
    static std::shared_ptr<SearchRule> initWithKBXMLRule(const KBXMLRule& reader);

    SearchRule() = default;
    ~SearchRule() override = default;
    SearchRule(const SearchRule&) = delete;
    SearchRule& operator=(const SearchRule&) = delete;

    // One walk, synchronously, on the caller's thread. A rule object never
    // runs two walks at once.
    void findDependenciesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator);
    void findDependenciesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator,
        const std::shared_ptr<DepFileItem>& withParentDepItem);

    // Hands the threads the reading of the folders the walk will list and
    // of what it asks of the folders at its edge, into the listings kept of
    // folders at rest, going below folders read since `since` only, all of
    // the rank given. Asks only what a walk never changes, so the threads
    // read beside any walk, this rule's too; the rule outlives the threads.
    void readFoldersAhead(
        Platform::ReadAheadThreads& threads, std::size_t rank, std::chrono::steady_clock::time_point since) const;

    // The steps of a walk.
    void enumerateFolder(
        const std::shared_ptr<FileItem>& folder, int64_t deep, const std::shared_ptr<DepFileItem>& parent);
    void processFileItem(
        const std::shared_ptr<FileItem>& item, int64_t deep, const std::shared_ptr<DepFileItem>& parent);
    void tryStartSubSearchForFileItem(
        const std::shared_ptr<FileItem>& item, int64_t deep, const std::shared_ptr<DepFileItem>& parent);

    // The folder the walk starts from, home folder expanded; null without one.
    virtual QString path() const { return m_sPath; }
    // -1 no limit, 0 the start folder alone, n levels below it.
    int64_t deep() const { return m_sDeep; }
    // False when the path was written relative to the home folder.
    bool isRootPath() const { return m_isRootPath; }

    const SubRules& subRules() const { return m_subRules; }
    const Filters& filters() const { return m_filters; }
    const std::shared_ptr<SearchRuleResult>& result() const { return m_result; }

    // What the walk uses of the tree it builds.
    bool usesPlainFilesAt(int32_t level) const override;
    bool readsEntriesOf(const FileItem& folder, int32_t level) const override;

    // "~" at the start stands for the home folder, joined without a
    // separator of its own ("~/Library" is the home folder's Library).
    static QString expandRulePath(const QString& path, bool* isRootPath);

protected:
    // `nesting` counts this rule and the rules above it.
    void buildFromKBXMLRule(const KBXMLRule& reader, int nesting);

private:
    // Drops the folder's branches holding nothing accepted, and the entries
    // of accepted items but for what they tell of a bundle; whether any stay.
    bool keepBranchesLeadingToAccepted(FileItem& folder) const;
    // Lets the accepted items at and below the item go of their entries.
    void releaseEntriesOfAccepted(FileItem& item) const;

    QString m_sPath;
    int64_t m_sDeep = -1;
    SubRules m_subRules;
    Filters m_filters;
    std::shared_ptr<DependenciesTreeSeparator> m_separator;
    std::shared_ptr<SearchRuleResult> m_result;
    // The items of the running walk handed over and accepted, with the
    // found files made of them: the tree kept with the separator holds them
    // and the folders leading to them.
    QHash<const FileItem*, std::shared_ptr<DepFileItem>> m_accepted;
    bool m_isRootPath = true;
};
