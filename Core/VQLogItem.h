#pragma once

#include "Core/FileItemStateFootPrint.h"
#include "Platform/Foundation/FileReference.h"

#include <QString>

#include <mutex>
#include <optional>

// One file the removal log watches: its path and a reference to the file
// taken before the removal, and, once asked, where the file is now.
class VQLogItem {
public:
    // Takes the reference of whatever is at the path now.
    explicit VQLogItem(const QString& sourcePath);
    // With the reference taken already.
    VQLogItem(const QString& sourcePath, Platform::FileReference reference);

    const QString& getSourcePath() const { return m_sourcePath; }
    // Null when nothing was at the path.
    const Platform::FileReference& getSourceReferenceUrl() const { return m_sourceReferenceUrl; }

    // Gone or moved. A file that was not there when the log was opened was
    // not removed by this run, so it never counts.
    bool isRemoved();
    // The new path of a moved file; null otherwise.
    QString pathInTrash();

    void saveFootPrintIfDoesntHaveIt();
    // The same, looking through a resolver shared by many items.
    void saveFootPrintIfDoesntHaveIt(Platform::FileReference::Resolver& resolver);
    // Forgets the state, so that the next question looks at the file again.
    void clearCache();

private:
    const FileItemStateFootPrint& footPrint();

    const QString m_sourcePath;
    const Platform::FileReference m_sourceReferenceUrl;
    std::mutex m_mutex;
    std::optional<FileItemStateFootPrint> m_fileItemStateFootPrint;
};
