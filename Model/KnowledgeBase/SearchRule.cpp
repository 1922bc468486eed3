#include "Model/KnowledgeBase/SearchRule.h"

#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/KnowledgeBase/KBXMLRule.h"
#include "Model/KnowledgeBase/KBXMLRuleFilter.h"
#include "Model/KnowledgeBase/SearchSubRule.h"
#include "Platform/Dispatch/ReadAheadThreads.h"

#include <QStringList>

#include <limits>
#include <utility>

namespace {

int32_t treeDepth(int64_t deep)
{
    if (deep < 0)
        return -1;
    return deep > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(deep);
}

void readListedFolderAhead(Platform::ReadAheadThreads& threads, std::size_t rank, const FileTreeReading& reading,
    FileItem::ListedFolder folder, std::chrono::steady_clock::time_point since)
{
    threads.add(
        [&threads, rank, &reading, folder = std::move(folder), since] {
            FileItem::readFolderAhead(
                folder, reading, since, [&threads, rank, &reading, since](FileItem::ListedFolder below) {
                    readListedFolderAhead(threads, rank, reading, std::move(below), since);
                });
        },
        rank);
}

} // namespace

std::shared_ptr<SearchRule> SearchRule::initWithKBXMLRule(const KBXMLRule& reader)
{
    auto rule = std::make_shared<SearchRule>();
    rule->buildFromKBXMLRule(reader, 1);
    return rule;
}

QString SearchRule::expandRulePath(const QString& path, bool* isRootPath)
{
    const bool relative = path.startsWith(QLatin1Char('~'));
    if (isRootPath)
        *isRootPath = !relative;
    if (!relative)
        return path;
    return PathsGenerator::GetInstance().getHomeDirectory() + path.mid(1);
}

void SearchRule::buildFromKBXMLRule(const KBXMLRule& reader, int nesting)
{
    m_sDeep = reader.deep();
    const QString written = reader.path();
    m_sPath = written.isNull() ? QString() : expandRulePath(written, &m_isRootPath);
    reader.iterateSubItemsWithSubRulesAction(
        [this, nesting](const std::shared_ptr<KBXMLRule>& nested) {
            if (!nested)
                return;
            if (auto subRule = SearchSubRule::initWithKBXMLRule(*nested, nesting + 1))
                m_subRules.append(subRule);
        },
        [this](const std::shared_ptr<KBXMLRuleFilter>& filterReader) {
            if (filterReader)
                m_filters.append(SearchRuleFilter::initWithKBXMLRuleFilter(*filterReader));
        });
    m_result = SearchRuleResult::initWithFilters(m_filters);
}

void SearchRule::findDependenciesForSeparator(const std::shared_ptr<DependenciesTreeSeparator>& separator)
{
    findDependenciesForSeparator(separator, nullptr);
}

void SearchRule::findDependenciesForSeparator(
    const std::shared_ptr<DependenciesTreeSeparator>& separator, const std::shared_ptr<DepFileItem>& withParentDepItem)
{
    if (!separator)
        return;
    m_separator = separator;
    const QString start = path();
    // The tree is read first: packages are never entered, entries on the
    // system skip list are absent, folders beyond the limit have no
    // children, and what the filters cannot use is left out.
    const std::shared_ptr<FileItem> root
        = start.isEmpty() ? nullptr : FileItem::createTreeForPath(start, treeDepth(m_sDeep), *this);
    if (root) {
        // The start folder itself is never examined.
        enumerateFolder(root, 0, withParentDepItem);
        // Only the branches that lead to something handed over stay.
        keepBranchesLeadingToAccepted(*root);
        separator->saveFileItemsTree(root);
    }
    m_accepted.clear();
    m_separator.reset();
}

void SearchRule::readFoldersAhead(
    Platform::ReadAheadThreads& threads, std::size_t rank, std::chrono::steady_clock::time_point since) const
{
    const QString start = path();
    if (!start.isEmpty())
        readListedFolderAhead(threads, rank, *this, { start, treeDepth(m_sDeep), 0 }, since);
}

bool SearchRule::keepBranchesLeadingToAccepted(FileItem& folder) const
{
    // An accepted item keeps of its entries only whether they tell a
    // bundle, the one thing still asked of them; those of them accepted
    // too live on with their own found files, settled first.
    folder.keepChildren([this](const std::shared_ptr<FileItem>& child) {
        if (!m_accepted.contains(child.get()))
            return keepBranchesLeadingToAccepted(*child);
        releaseEntriesOfAccepted(*child);
        return true;
    });
    const FileItem::ChildList* children = folder.childrenInNameOrder();
    return children && !children->empty();
}

void SearchRule::releaseEntriesOfAccepted(FileItem& item) const
{
    // Inside out, so that each folder tells from all of its entries.
    if (const FileItem::ChildList* children = item.childrenInNameOrder()) {
        for (const std::shared_ptr<FileItem>& child : *children)
            releaseEntriesOfAccepted(*child);
    }
    const auto accepted = m_accepted.constFind(&item);
    if (accepted == m_accepted.cend())
        return;
    // The names of its folders stay with the found file: the separation
    // asks them of a removed product's folders, and reading the folders
    // again would cost a listing each of folders just written.
    if (const FileItem::ChildList* children = item.childrenInNameOrder()) {
        QStringList folders;
        for (const std::shared_ptr<FileItem>& child : *children) {
            if (child->isDir() && !child->isSymLink())
                folders << child->getNameWithExt();
        }
        if (!folders.isEmpty())
            (*accepted)->setListedFolderNames(std::move(folders));
    }
    item.releaseChildrenKeepingBundleMark();
}

bool SearchRule::usesPlainFilesAt(int32_t level) const
{
    // A nested rule may start at any item of its depth.
    for (const std::shared_ptr<SearchSubRule>& subRule : m_subRules) {
        if (subRule->fDeep() == level)
            return true;
    }
    // Whether some plain file there could end separated with a group, the
    // filters applied in order as for an item: a filter without name tests
    // applies to every plain file of the level, one with them perhaps.
    bool mayBeSeparated = true;
    bool mayHaveGroup = false;
    for (const std::shared_ptr<SearchRuleFilter>& filter : m_filters) {
        if (!filter || (filter->deep() >= 0 && filter->deep() != level))
            continue;
        if (filter->type() != SearchRuleFilter::kAnyItem && filter->type() != SearchRuleFilter::kFile)
            continue;
        const bool certain = filter->name().isNull() && filter->namePrefix().isNull() && filter->nameSuffix().isNull();
        if (filter->separate())
            mayBeSeparated = certain ? *filter->separate() : mayBeSeparated || *filter->separate();
        if (filter->group() != -1)
            mayHaveGroup = true;
    }
    return mayBeSeparated && mayHaveGroup;
}

bool SearchRule::readsEntriesOf(const FileItem& folder, int32_t level) const
{
    bool goDeeper = true;
    for (const std::shared_ptr<SearchRuleFilter>& filter : m_filters) {
        if (filter && filter->appliesTo(folder.getNameWithExt(), folder.isDir(), folder.isPackage(), level))
            goDeeper = filter->overrideGoDeeper(goDeeper);
    }
    return goDeeper;
}

void SearchRule::enumerateFolder(
    const std::shared_ptr<FileItem>& folder, int64_t deep, const std::shared_ptr<DepFileItem>& parent)
{
    if (!folder)
        return;
    const FileItem::ChildList* children = folder->childrenInNameOrder();
    if (!children)
        return;
    // In name order: the decision of one entry may rest on what an earlier
    // one placed, so that two scans of one Mac decide alike. The walk never
    // changes the tree.
    for (const std::shared_ptr<FileItem>& child : *children)
        processFileItem(child, deep + 1, parent);
}

void SearchRule::processFileItem(
    const std::shared_ptr<FileItem>& item, int64_t deep, const std::shared_ptr<DepFileItem>& parent)
{
    if (!item)
        return;
    m_result->updateForFileItem(item, deep);
    // Read now: the walk below reuses the same decision object.
    const bool separate = m_result->separate();
    const bool goDeeper = m_result->goDeeper();
    const int32_t group = m_result->group();
    const bool isSystemItem = m_result->isSystemItem();
    const std::shared_ptr<DomainIdentifier> domain = m_result->domainIdentifier();

    std::shared_ptr<DepFileItem> parentBelow = parent;
    if (separate && group != -1) {
        const std::shared_ptr<DepFileItem> found = DepFileItem::initWithFileItem(item, group);
        bool accepted = false;
        if (isSystemItem)
            accepted = m_separator->addSystemDepItem(found);
        else if (domain)
            accepted = m_separator->addDepItem(found, domain);
        else
            accepted = m_separator->addDepItem(found, parent);
        if (accepted) {
            parentBelow = found;
            m_accepted.insert(item.get(), found);
        }
    }
    if (goDeeper && item->isDir())
        enumerateFolder(item, deep, parentBelow);
    tryStartSubSearchForFileItem(item, deep, parent);
}

void SearchRule::tryStartSubSearchForFileItem(
    const std::shared_ptr<FileItem>& item, int64_t deep, const std::shared_ptr<DepFileItem>& /*parent*/)
{
    // Read as constant: threads reading the folders ahead read the list
    // meanwhile, which a detaching copy would free under them.
    for (const std::shared_ptr<SearchSubRule>& subRule : std::as_const(m_subRules)) {
        if (!subRule->canStartSubSearchForFileItem(item, deep))
            continue;
        // A nested walk starts on its own, without the outer parent.
        subRule->setPath(item->buildFullPath());
        subRule->findDependenciesForSeparator(m_separator);
    }
}
