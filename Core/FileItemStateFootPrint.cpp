#include "Core/FileItemStateFootPrint.h"

FileItemStateFootPrint::FileItemStateFootPrint(const QString& sourcePath, const QString& currentPath)
{
    if (currentPath.isEmpty()) {
        m_isRemoved = true;
    } else if (currentPath != sourcePath) {
        m_isMoved = true;
        m_changedFilePath = currentPath;
    }
}
