#include "Core/FileItemStateFootPrint.h"

#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/PathText.h"

FileItemStateFootPrint::FileItemStateFootPrint(const QString& sourcePath, const QString& currentPath)
{
    // A reference names its entry without trailing slashes: a folder named
    // with them that is still there is in place, not moved.
    if (currentPath.isEmpty()) {
        m_isRemoved = true;
    } else if (currentPath != sourcePath
        && !(sourcePath.endsWith(QLatin1Char('/'))
            && currentPath == Platform::PathText::withoutTrailingSlashes(sourcePath))) {
        m_isMoved = true;
        m_changedFilePath = currentPath;
    }
}

FileItemStateFootPrint::FileItemStateFootPrint(const QString& sourcePath, const Platform::FileReference& referenceUrl)
    : FileItemStateFootPrint(sourcePath, referenceUrl.resolvedPath())
{
}
