#include "Model/AppDependenciesSearch/DepFileItem.h"

#include "Core/FileItem.h"
#include "Core/NSFileManagerUtils.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

DepFileItem::DepFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType)
    : m_pFileItem(std::move(fileItem))
    , m_eType(groupType)
{
    if (m_pFileItem)
        m_sNameUsedToSeparateItem = nameUsedToSeparate(m_pFileItem->getNameWithExt(), m_pFileItem->isDir());
}

std::shared_ptr<DepFileItem> DepFileItem::initWithFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType)
{
    return std::make_shared<DepFileItem>(std::move(fileItem), groupType);
}

QString DepFileItem::getPath() const
{
    return m_pFileItem ? m_pFileItem->buildFullPath() : QString();
}

bool DepFileItem::isExist() const
{
    const QString path = getPath();
    if (path.isEmpty())
        return false;
    return NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path);
}

QString DepFileItem::getNameUsedToSeparateItem() const
{
    if (!m_sNameUsedToSeparateItem.isNull())
        return m_sNameUsedToSeparateItem;
    return m_pFileItem ? m_pFileItem->getNameWithExt() : QString();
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
    if (name.size() > 1 && name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

void DepFileItem::addReportMarkThatWasRemovedDueToParentFolder(const QString& folderPath) const
{
    if (const std::shared_ptr<BundleTreeNode> node = m_pTreeNode.lock())
        node->addReportMark(QStringLiteral("file at path %1 was removed due to parent folder: %2").arg(getPath(), folderPath));
}
