#include "Model/AppDependenciesSearch/DepFileItem.h"

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/KnowledgeBase/KnowledgeRecord.h"

#include <QRegularExpression>

#include <iterator>

DepFileItem::DepFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType)
    : m_pFileItem(std::move(fileItem))
    , m_eType(groupType)
{
    if (m_pFileItem) {
        m_sNameUsedToSeparateItem = nameUsedToSeparate(m_pFileItem->getNameWithExt(), m_pFileItem->isDir());
        if (groupType == APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS)
            m_sNameUsedToSeparateItem = nameOfReportedProcess(m_sNameUsedToSeparateItem);
        m_sNameUsedToSeparateItem = nameOfHelpBook(m_sNameUsedToSeparateItem);
    }
}

std::shared_ptr<DepFileItem> DepFileItem::initWithFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType)
{
    return std::make_shared<DepFileItem>(std::move(fileItem), groupType);
}

std::shared_ptr<BundleTreeNode> DepFileItem::getCurrentBundleTree() const
{
    std::lock_guard lock(m_linksLock);
    return m_pTreeNode.lock();
}

QString DepFileItem::getPath() const
{
    return m_pFileItem ? m_pFileItem->buildFullPath() : QString("");
}

bool DepFileItem::isExist() const
{
    // The file item read the disk (without following a link) when the
    // search that found the file made it, moments ago; asking the disk again
    // for each of a scan's files would cost more than the walk itself, and
    // removal looks at the disk again anyway.
    return m_pFileItem && m_pFileItem->isExist();
}

QString DepFileItem::getNameUsedToSeparateItem() const
{
    if (!m_sNameUsedToSeparateItem.isNull())
        return m_sNameUsedToSeparateItem;
    return m_pFileItem ? m_pFileItem->getNameWithExt() : QString("");
}

std::shared_ptr<DepFileItem> DepFileItem::getParentDepFileItem() const
{
    std::lock_guard lock(m_linksLock);
    return m_pParentDepFileItem.lock();
}

void DepFileItem::setParentDepFileItem(const std::shared_ptr<DepFileItem>& parent)
{
    std::lock_guard lock(m_linksLock);
    m_pParentDepFileItem = parent;
}

void DepFileItem::addToBundleTreeNode(
    const std::shared_ptr<BundleTreeNode>& node, int32_t withSeparatorType, PlacingRule rule)
{
    if (!node || getCurrentSeparatorType() >= withSeparatorType)
        return;
    // A file found inside a folder that belongs to a domain may only go
    // deeper into that domain; the knowledge base knows the file itself.
    if (withSeparatorType != SEPARATOR_TYPE_KNOWLEDGE_BASE) {
        if (const std::shared_ptr<DepFileItem> parent = getParentDepFileItem()) {
            const std::shared_ptr<BundleTreeNode> parentNode = parent->getCurrentBundleTree();
            if (parentNode && !parentNode->isHasChildTreeNode(node))
                return;
        }
    }
    const std::shared_ptr<DepFileItem> self = shared_from_this();
    if (const std::shared_ptr<BundleTreeNode> current = getCurrentBundleTree())
        current->removeDepFileItem(self);
    {
        std::lock_guard lock(m_linksLock);
        m_pTreeNode = node;
    }
    m_eSeparatorType.store(withSeparatorType);
    if (rule == PlacingRule::None)
        rule = ruleOfType(withSeparatorType);
    m_lastPlacingRule.store(uint8_t(rule));
    m_placingRules.fetch_or(1u << uint32_t(rule));
    node->addDepFileItem(self);
}

PlacingRule DepFileItem::ruleOfType(int32_t separatorType)
{
    switch (separatorType) {
    case SEPARATOR_TYPE_PART_DOMAIN:
        return PlacingRule::PartDomain;
    case SEPARATOR_TYPE_PART_NAME:
        return PlacingRule::PartName;
    case SEPARATOR_TYPE_FULL_DOMAIN:
        return PlacingRule::FullDomain;
    case SEPARATOR_TYPE_FULL_NAME:
        return PlacingRule::FullName;
    case SEPARATOR_TYPE_KNOWLEDGE_BASE:
        return PlacingRule::KnowledgeBase;
    case SEPARATOR_TYPE_DIRECT:
        return PlacingRule::GivenDomain;
    default:
        return PlacingRule::None;
    }
}

const char* DepFileItem::placingRuleName(PlacingRule rule)
{
    static const char* const names[]
        = { "none", "knowledge base", "given domain", "framework build", "full name", "full domain", "part domain",
              "part name", "edition stem", "shortened name", "name variant", "team joining", "settling" };
    static_assert(std::size(names) == size_t(PlacingRule::Count));
    return size_t(rule) < std::size(names) ? names[size_t(rule)] : "?";
}

void DepFileItem::prepareForReseparate()
{
    setParentDepFileItem(nullptr);
    if (const std::shared_ptr<BundleTreeNode> current = getCurrentBundleTree())
        current->removeDepFileItem(shared_from_this());
    {
        std::lock_guard lock(m_linksLock);
        m_pTreeNode.reset();
    }
    m_eSeparatorType.store(SEPARATOR_TYPE_NONE);
}

void DepFileItem::clearSeparatorTypeAndChangeGroupType(int32_t groupType)
{
    setGroupType(groupType);
    m_eSeparatorType.store(SEPARATOR_TYPE_NONE);
}

std::shared_ptr<DepFileItem> DepFileItem::createCopyOfDepFileItem() const
{
    auto copy = std::make_shared<DepFileItem>(m_pFileItem, getGroupType());
    copy->setParentDepFileItem(getParentDepFileItem());
    copy->setIsInSkipList(isInSkipList());
    copy->setListedFolderNames(m_listedFolderNames);
    return copy;
}

void DepFileItem::applyKnowledgeRecord(const std::shared_ptr<KnowledgeRecord>& record)
{
    if (record)
        setGroupType(record->dependecyType());
}

QString DepFileItem::nameUsedToSeparate(const QString& nameWithExt, bool isDir)
{
    QString name = nameWithExt;
    if (!isDir) {
        // Only the last extension goes; a name that is nothing but a dot
        // and an extension (".DS_Store") keeps it.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            name.truncate(dot);
    }
    // A saved window state is the folder "<bundle id>.savedState", or,
    // where the application's toolkit gave it no identifier of its own,
    // "<its name>.savedState": such a name is looked up without the
    // ending (an identifier's keeps it, for the search by its levels).
    static const QString savedState = QStringLiteral(".savedState");
    if (isDir && name.size() > savedState.size() && name.endsWith(savedState, Qt::CaseInsensitive)
        && name.lastIndexOf(QLatin1Char('.'), name.size() - savedState.size() - 1) < 0)
        name.chop(savedState.size());
    if (name.size() > 1 && name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

QString DepFileItem::nameOfReportedProcess(const QString& name)
{
    // "<process>-2025-03-14-101530", "<process>_2025-03-14-101530_<host>…",
    // "<process>_<UUID>": the process's name is what comes before.
    static const QRegularExpression stamp(QStringLiteral("[-_ "
                                                         "](\\d{4}-\\d{2}-\\d{2}[-_]\\d{6}|[0-9A-Fa-f]{8}-[0-9A-Fa-f]{"
                                                         "4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})"));
    // A helper process reports under the application's name and its role:
    // "Tool Helper (Renderer)".
    static const QRegularExpression helper(QStringLiteral(" Helper( \\([^)]*\\))?$"));
    QString process = name;
    if (const QRegularExpressionMatch match = stamp.match(process); match.hasMatch() && match.capturedStart() > 0)
        process.truncate(match.capturedStart());
    if (const QRegularExpressionMatch match = helper.match(process); match.hasMatch() && match.capturedStart() > 0)
        process.truncate(match.capturedStart());
    return process;
}

QString DepFileItem::nameOfHelpBook(const QString& name)
{
    // A help book's cache is "<bundle id>.help*<version>" or "<title>
    // Help*<version>", the title with " 2" and so on for a second book.
    const qsizetype star = name.indexOf(QLatin1Char('*'));
    if (star <= 0)
        return name;
    static const QRegularExpression help(
        QStringLiteral("(\\.help| Help( \\d+)?)$"), QRegularExpression::CaseInsensitiveOption);
    QString book = name.left(star);
    if (const QRegularExpressionMatch match = help.match(book); match.hasMatch() && match.capturedStart() > 0)
        book.truncate(match.capturedStart());
    return book;
}

void DepFileItem::addReportMarkThatWasRemovedDueToParentFolder(const QString& folderPath) const
{
    if (const std::shared_ptr<BundleTreeNode> node = getCurrentBundleTree())
        node->addReportMark(
            QStringLiteral("file at path %1 was removed due to parent folder: %2").arg(getPath(), folderPath), false);
}
