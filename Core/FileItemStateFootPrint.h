#pragma once

#include <QString>

namespace Platform {
class FileReference;
}

// Where a file is after a removal: gone, moved (to the Trash, say), or
// still where it was.
class FileItemStateFootPrint {
public:
    // sourcePath: the path the file had; currentPath: the path its file
    // reference resolves to now, null when the file no longer exists.
    FileItemStateFootPrint(const QString& sourcePath, const QString& currentPath);
    // The state after a removal of the file the reference was taken of
    // before it; a null reference counts as gone.
    FileItemStateFootPrint(const QString& sourcePath, const Platform::FileReference& referenceUrl);

    bool isRemoved() const { return m_isRemoved; }
    bool isMoved() const { return m_isMoved; }
    // The new path when moved, null otherwise.
    const QString& changedFilePath() const { return m_changedFilePath; }

private:
    bool m_isRemoved = false;
    bool m_isMoved = false;
    QString m_changedFilePath;
};
