#include "Core/FileItemStateFootPrint.h"

#include "Platform/Foundation/FileReference.h"

FileItemStateFootPrint::FileItemStateFootPrint(const QString& sourcePath, const QString& currentPath)
{
    if (currentPath.isEmpty()) {
        m_isRemoved = true;
    } else if (currentPath != sourcePath) {
        m_isMoved = true;
        m_changedFilePath = currentPath;
    }
}

FileItemStateFootPrint::FileItemStateFootPrint(const QString& sourcePath, const Platform::FileReference& referenceUrl)
    : FileItemStateFootPrint(sourcePath, referenceUrl.resolvedPath())
{
}
