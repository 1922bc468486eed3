#include "Model/KnowledgeBase/SearchRule.h"

#include "Core/FileItem.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/KnowledgeBase/KBXMLRule.h"
#include "Model/KnowledgeBase/KBXMLRuleFilter.h"
#include "Model/KnowledgeBase/SearchSubRule.h"

#include <QStringList>

#include <limits>

namespace {

int32_t treeDepth(int64_t deep)
{
    if (deep < 0)
        return -1;
    return deep > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(deep);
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
    // The whole tree is read first: packages are never entered, entries on
    // the system skip list are absent, and folders beyond the limit have no
    // children.
    const std::shared_ptr<FileItem> root = start.isEmpty() ? nullptr : FileItem::createTreeForPath(start, treeDepth(m_sDeep));
    if (root) {
        separator->saveFileItemsTree(root);
        // The start folder itself is never examined.
        enumerateFolder(root, 0, withParentDepItem);
    }
    m_separator.reset();
}

void SearchRule::enumerateFolder(
    const std::shared_ptr<FileItem>& folder, int64_t deep, const std::shared_ptr<DepFileItem>& parent)
{
    if (!folder)
        return;
    const std::optional<FileItem::Children> children = folder->getChildren();
    if (!children)
        return;
    // In name order: the folder's listing has none, and the decision of
    // one entry may rest on what an earlier one placed, so that two scans
    // of one Mac decide alike.
    QStringList names = children->keys();
    names.sort();
    for (const QString& name : names)
        processFileItem(children->value(name), deep + 1, parent);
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
        if (accepted)
            parentBelow = found;
    }
    if (goDeeper && item->isDir())
        enumerateFolder(item, deep, parentBelow);
    tryStartSubSearchForFileItem(item, deep, parent);
}

void SearchRule::tryStartSubSearchForFileItem(
    const std::shared_ptr<FileItem>& item, int64_t deep, const std::shared_ptr<DepFileItem>& /*parent*/)
{
    for (const std::shared_ptr<SearchSubRule>& subRule : m_subRules) {
        if (!subRule->canStartSubSearchForFileItem(item, deep))
            continue;
        // A nested walk starts on its own, without the outer parent.
        subRule->setPath(item->buildFullPath());
        subRule->findDependenciesForSeparator(m_separator);
    }
}
