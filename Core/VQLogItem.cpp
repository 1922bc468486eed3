#include "Core/VQLogItem.h"

VQLogItem::VQLogItem(const QString& sourcePath)
    : VQLogItem(sourcePath, Platform::FileReference(sourcePath))
{
}

VQLogItem::VQLogItem(const QString& sourcePath, Platform::FileReference reference)
    : m_sourcePath(sourcePath)
    , m_sourceReferenceUrl(std::move(reference))
{
}

void VQLogItem::saveFootPrintIfDoesntHaveIt()
{
    std::lock_guard lock(m_mutex);
    footPrint();
}

void VQLogItem::saveFootPrintIfDoesntHaveIt(Platform::FileReference::Resolver& resolver)
{
    std::lock_guard lock(m_mutex);
    if (!m_fileItemStateFootPrint)
        m_fileItemStateFootPrint.emplace(m_sourcePath, m_sourceReferenceUrl.resolvedPath(resolver));
}

const FileItemStateFootPrint& VQLogItem::footPrint()
{
    if (!m_fileItemStateFootPrint)
        m_fileItemStateFootPrint.emplace(m_sourcePath, m_sourceReferenceUrl);
    return *m_fileItemStateFootPrint;
}

bool VQLogItem::isRemoved()
{
    if (m_sourceReferenceUrl.isNull())
        return false;
    std::lock_guard lock(m_mutex);
    const FileItemStateFootPrint& state = footPrint();
    return state.isRemoved() || state.isMoved();
}

QString VQLogItem::pathInTrash()
{
    if (m_sourceReferenceUrl.isNull())
        return {};
    std::lock_guard lock(m_mutex);
    return footPrint().changedFilePath();
}

void VQLogItem::clearCache()
{
    std::lock_guard lock(m_mutex);
    m_fileItemStateFootPrint.reset();
}
